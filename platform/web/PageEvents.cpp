#include "platform/web/PageEvents.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/gl/AdOverlay.h"
#include "platform/gl/InputCollector.h"

namespace web {

namespace {

PageEvents& Of(void* self) { return *static_cast<PageEvents*>(self); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  PageEvent event;
  event.at = emscripten_get_now();
  event.position = {static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    event.kind = PageEvent::Kind::MouseMove;
  } else {
    if (e->button != 0) return EM_FALSE;
    event.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PageEvent::Kind::MouseDown : PageEvent::Kind::MouseUp;
  }
  Of(self).Push(event);
  return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  double width = 0, height = 0;
  // The touches' positions are normalised to the canvas, as the desktop's fingers are to the window.
  emscripten_get_element_css_size("#canvas", &width, &height);
  if (width <= 0 || height <= 0) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    PageEvent event;
    event.at = emscripten_get_now();
    event.finger = t.identifier;
    event.position = {static_cast<float>(t.targetX / width), static_cast<float>(t.targetY / height)};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: event.kind = PageEvent::Kind::FingerDown; break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: event.kind = PageEvent::Kind::FingerMove; break;
      default: event.kind = PageEvent::Kind::FingerUp; break;
    }
    Of(self).Push(event);
  }
  // Handled here: the browser makes no mouse events of its own from the touches, nor scrolls or zooms.
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  // The wheel scrolls what is under the pointer: a page that has seen no mouse move yet (the
  // first thing after the tap) learns where the pointer is from the wheel's own event.
  OnMouse(EMSCRIPTEN_EVENT_MOUSEMOVE, &e->mouse, self);
  PageEvent event;
  event.kind = PageEvent::Kind::Wheel;
  event.at = emscripten_get_now();
  event.wheel = WheelNotches(e->deltaX, e->deltaY, e->deltaMode);
  Of(self).Push(event);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  const std::string key = e->key;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && key == "F3") {
    if (!e->repeat) Of(self).State().statsToggled = true;
    return EM_TRUE;
  }
  // While the game's text field has the keyboard, a key that types reaches the page's text box,
  // which makes the text; its press still goes to the game as on the desktop.
  const bool typed = Of(self).Typing() && TypesCharacter(key) && !e->ctrlKey && !e->metaKey;
  PageEvent event;
  if (!MapKey(key, event.key)) return EM_FALSE;  // the browser keeps its own keys (and a text box its characters)
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return typed ? EM_FALSE : EM_TRUE;
  event.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp;
  event.at = emscripten_get_now();
  Of(self).Push(event);
  // Arrows and space would scroll the page; Backspace would also take a character out of the
  // page's text box, which the game's field already takes out itself.
  return typed ? EM_FALSE : EM_TRUE;
}

// Keys and fingers held while the page lost focus or went to the background would never be released.
void CancelHeld(void* self) {
  PageEvent event;
  event.kind = PageEvent::Kind::Cancel;
  event.at = emscripten_get_now();
  Of(self).Push(event);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  Of(self).State().hidden = e->hidden != 0;
  if (e->hidden) CancelHeld(self);
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  CancelHeld(self);
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* self) {
  Of(self).State().contextLost = true;
  return EM_TRUE;  // preventDefault: the browser may give the context back
}

EM_BOOL OnContextRestored(int, const void*, void* self) {
  Of(self).State().contextRestored = true;
  return EM_TRUE;
}

}  // namespace

bool MapKey(const std::string& key, engine::Key& out) {
  struct Entry {
    const char* name;
    engine::Key key;
  };
  static constexpr Entry kKeys[] = {
      {"a", engine::Key::A},          {"A", engine::Key::A},         {"r", engine::Key::R},
      {"R", engine::Key::R},          {"p", engine::Key::P},         {"P", engine::Key::P},
      {"Escape", engine::Key::Escape}, {"GoBack", engine::Key::Escape}, {" ", engine::Key::Space},
      {"Enter", engine::Key::Enter},  {"ArrowLeft", engine::Key::Left}, {"ArrowRight", engine::Key::Right},
      {"ArrowUp", engine::Key::Up},   {"ArrowDown", engine::Key::Down}, {"F1", engine::Key::F1},
      {"Backspace", engine::Key::Backspace},
  };
  for (const Entry& entry : kKeys)
    if (key == entry.name) {
      out = entry.key;
      return true;
    }
  return false;
}

bool TypesCharacter(const std::string& key) {
  // One UTF-8 character that is not a control character: named keys ("Enter", "Tab") are longer.
  if (key.empty() || static_cast<unsigned char>(key[0]) < 0x20 || key[0] == 0x7F) return false;
  size_t length = 1;
  const auto lead = static_cast<unsigned char>(key[0]);
  if (lead >= 0xF0) length = 4;
  else if (lead >= 0xE0) length = 3;
  else if (lead >= 0xC0) length = 2;
  return key.size() == length;
}

engine::Vec2 WheelNotches(double deltaX, double deltaY, unsigned long deltaMode) {
  // A notch is 100 pixels in Chromium and Firefox, three lines, or a page's worth.
  const double perNotch = deltaMode == DOM_DELTA_LINE ? 3.0 : deltaMode == DOM_DELTA_PAGE ? 1.0 : 100.0;
  return {static_cast<float>(deltaX / perNotch), static_cast<float>(-deltaY / perNotch)};
}

void PageEvents::Listen(const char* canvas) {
  canvas_ = canvas;
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, OnContextRestored);
  // The page's text box (typing.js) hands its text here: html5.h has no event for it.
  EM_ASM(
      {
        var events = $0;
        Module.velmoraInput = {
          typed : function(erase, text) {
            var size = lengthBytesUTF8(text) + 1;
            var at = Module._malloc(size);
            stringToUTF8(text, at, size);
            Module._velmora_page_typed(events, erase, at);
            Module._free(at);
          }
        };
      },
      this);
}

void PageEvents::StopListening() {
  if (!canvas_) return;
  emscripten_html5_remove_all_event_listeners();
  EM_ASM({ delete Module.velmoraInput; });
  canvas_ = nullptr;
}

void PageEvents::Typed(int erase, const std::string& text) {
  PageEvent event;
  event.at = emscripten_get_now();
  event.key = engine::Key::Backspace;
  for (int i = 0; i < erase; ++i) {
    event.kind = PageEvent::Kind::KeyDown;
    Push(event);
    event.kind = PageEvent::Kind::KeyUp;
    Push(event);
  }
  if (text.empty()) return;
  event.kind = PageEvent::Kind::Text;
  event.text = text;
  Push(event);
}

void PageEvents::Deliver(desktop::InputCollector& input, desktop::AdOverlay* ad, engine::Vec2 drawable, double frameStart) {
  // A text field reads one Backspace press and then the frame's text: a second press, or a press
  // after text, waits for the next frame with everything after it, so no edit is lost or reordered.
  bool erased = false, typed = false;
  size_t delivered = 0;
  for (; delivered < queue_.size(); ++delivered) {
    const PageEvent& e = queue_[delivered];
    if (e.kind == PageEvent::Kind::KeyDown && e.key == engine::Key::Backspace) {
      if (erased || typed) break;
      erased = true;
    }
    if (e.kind == PageEvent::Kind::Text) typed = true;
    const double age = (frameStart - e.at) * 1e-3;
    if (ad && e.kind != PageEvent::Kind::Cancel) {
      // The video covers the game: a press or a tap goes to it, Escape closes it.
      if (e.kind == PageEvent::Kind::MouseDown) ad->Press(input.WindowToPixels(e.position.x, e.position.y), drawable);
      if (e.kind == PageEvent::Kind::FingerDown) ad->Press(input.NormalizedToPixels(e.position.x, e.position.y), drawable);
      if (e.kind == PageEvent::Kind::KeyDown && e.key == engine::Key::Escape) ad->Close();
      continue;
    }
    switch (e.kind) {
      case PageEvent::Kind::MouseMove: input.MouseMoved(e.position.x, e.position.y); break;
      case PageEvent::Kind::MouseDown: input.MouseButton(true, e.position.x, e.position.y, age); break;
      case PageEvent::Kind::MouseUp: input.MouseButton(false, e.position.x, e.position.y, age); break;
      case PageEvent::Kind::FingerDown: input.FingerDown(e.finger, e.position.x, e.position.y, age); break;
      case PageEvent::Kind::FingerMove: input.FingerMoved(e.finger, e.position.x, e.position.y); break;
      case PageEvent::Kind::FingerUp: input.FingerUp(e.finger, e.position.x, e.position.y); break;
      case PageEvent::Kind::Wheel: input.MouseWheel(e.wheel); break;
      case PageEvent::Kind::KeyDown: input.KeyPressed(e.key, age); break;
      case PageEvent::Kind::KeyUp: input.KeyReleased(e.key); break;
      case PageEvent::Kind::Text: input.TextTyped(e.text); break;
      case PageEvent::Kind::Cancel: input.CancelAll(); break;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(delivered));
}

}  // namespace web

// Called by the page's text box (through Module.velmoraInput.typed).
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_typed(web::PageEvents* events, int erase, const char* text) {
  if (events && text) events->Typed(erase, text);
}
