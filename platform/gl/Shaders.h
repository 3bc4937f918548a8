// The desktop's shader sources, written in the common subset of GLSL 3.30 core and GLSL ES 3.00
// (the #version line is added for the context at hand).
#pragma once

namespace desktop::shaders {

// Meshes: the material colour (times its texture), lit by ambient light, one sun and a few point
// lights with a double-sided Lambert term (primitives are drawn without culling), then linear fog.
// Boxes (uEdgeShade) also darken toward their faces' edges, with a thin dark rim a couple of pixels
// wide at the edge itself (measured in pixels through the UV's screen derivative): flat-coloured
// blocks then read as solid blocks, at any distance, without a texture.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: meshes that share a shape and texture are drawn in one instanced call.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = vec2(aUv.x, 1.0 - aUv.y);
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform int uEdgeShade;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    vec3 toCamera = uCameraPos - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPositionRange[i].xyz - vWorld;
      float dist = max(length(d), 1e-4);
      float fall = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * max(dot(n, d / dist), 0.0) * fall * fall;
    }
    rgb *= light;
    if (uEdgeShade == 1) {
      vec2 toEdge = min(vUv, 1.0 - vUv);
      vec2 pixels = toEdge / max(fwidth(vUv), vec2(1e-6));
      float rim = smoothstep(0.5, 2.5, min(pixels.x, pixels.y));
      float face = 0.8 + 0.2 * smoothstep(0.0, 0.3, min(toEdge.x, toEdge.y));
      rgb *= mix(0.45, 1.0, rim) * face;
    }
  }
  if (uFog == 1) {
    float f = clamp((length(uCameraPos - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

// The sky: a gradient by the view direction's height, drawn as one screen-filling triangle.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float h = dir.y;
  vec4 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent)) : mix(uHorizon, uBottom, pow(-h, uExponent));
  fragColor = vec4(c.rgb, 1.0);
}
)";

// Flat textured and coloured quads: sprites, particles, the UI and text.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace desktop::shaders
