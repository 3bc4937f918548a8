// The player's songs: files picked with the page's button or dropped on it go into the saved data
// folder, /data/Songs/<song>/, where the game's song scan finds them at its next start. The files
// are outside input: their names are made safe (no folder of their own, no way out of the song's
// folder), and each is checked to be the kind of file its name says before anything is written; a
// damaged one is refused with one line naming it and the others go on. Reading happens off the
// frame (the browser reads files asynchronously); the writes are memory copies.
(function () {
  'use strict';
  var kinds = {
    ogg: 'audio', opus: 'audio', flac: 'audio', wav: 'audio', mp3: 'audio',
    json: 'chart', osu: 'chart', sm: 'chart', ssc: 'chart', chart: 'chart', mid: 'chart', midi: 'chart',
  };
  var maxBytes = 200 * 1024 * 1024;

  // A name that stays one folder entry: the last part of a path only, then letters, digits, space,
  // dot, dash and underscore; no leading dots (no "..", no hidden files); at most 80 characters.
  function safeName(name) {
    var clean = String(name).split(/[\\/]/).pop().normalize('NFC').replace(/[^\p{L}\p{N} ._-]+/gu, '_').replace(/^[.\s]+/, '').trim();
    clean = clean.slice(0, 80).replace(/[.\s]+$/, '');
    return clean || 'song';
  }
  function extension(name) {
    var m = /\.([A-Za-z0-9]+)$/.exec(name);
    return m ? m[1].toLowerCase() : '';
  }
  function startsWith(bytes, text, at) {
    at = at || 0;
    for (var i = 0; i < text.length; i++) if (bytes[at + i] !== text.charCodeAt(i)) return false;
    return true;
  }
  // What is wrong with the file for its kind, or '' when it looks like one.
  function problem(ext, bytes) {
    if (bytes.length === 0) return 'it is empty';
    switch (ext) {
      case 'ogg': case 'opus': return startsWith(bytes, 'OggS') ? '' : 'it is not an Ogg file';
      case 'flac': return startsWith(bytes, 'fLaC') ? '' : 'it is not a FLAC file';
      case 'wav': return startsWith(bytes, 'RIFF') && startsWith(bytes, 'WAVE', 8) ? '' : 'it is not a WAV file';
      case 'mp3': return startsWith(bytes, 'ID3') || (bytes[0] === 0xff && (bytes[1] & 0xe0) === 0xe0) ? '' : 'it is not an MP3 file';
      case 'mid': case 'midi': return startsWith(bytes, 'MThd') ? '' : 'it is not a MIDI file';
      case 'json':
        try { JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)); return ''; } catch (e) { return 'it is not valid JSON (' + e.message + ')'; }
      default:
        try { new TextDecoder('utf-8', { fatal: true }).decode(bytes); return ''; } catch (e) { return 'it is not a text file'; }
    }
  }

  // Groups the files by song: a file's song is its name without the extension, so "track.ogg" and
  // "track.osu" land together; a chart.json joins the audio file picked with it.
  function songFolderFor(file, files) {
    var base = file.name.replace(/\.[^.]*$/, '');
    if (/^chart$/i.test(base)) {
      var audio = files.find(function (f) { return kinds[extension(f.name)] === 'audio'; });
      if (audio) base = audio.name.replace(/\.[^.]*$/, '');
    }
    return safeName(base);
  }

  function importFiles(list, report) {
    var files = Array.prototype.slice.call(list);
    if (!files.length) return Promise.resolve({ added: 0, refused: 0 });
    var FS = window.Module && Module.FS;
    if (!FS) { report('velmora: the game has not started yet; add songs after the tap'); return Promise.resolve({ added: 0, refused: files.length }); }
    var added = 0, refused = 0, done = 0;
    report('Adding ' + files.length + ' file' + (files.length > 1 ? 's' : '') + '…');
    return files.reduce(function (previous, file) {
      return previous.then(function () {
        var ext = extension(file.name);
        if (!kinds[ext]) { refused++; report('velmora: ' + file.name + ': refused: not an audio file or chart the game reads'); return; }
        if (file.size > maxBytes) { refused++; report('velmora: ' + file.name + ': refused: larger than 200 MB'); return; }
        return file.arrayBuffer().then(function (buffer) {
          var bytes = new Uint8Array(buffer);
          var wrong = problem(ext, bytes);
          if (wrong) { refused++; report('velmora: ' + file.name + ': refused: ' + wrong); return; }
          var folder = '/data/Songs/' + songFolderFor(file, files);
          var name = safeName(file.name.replace(/\.[^.]*$/, '')) + '.' + ext;
          try {
            if (!FS.analyzePath('/data/Songs').exists) FS.mkdir('/data/Songs');
            if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
            FS.writeFile(folder + '/' + name, bytes);
            added++;
          } catch (e) {
            refused++;
            report('velmora: ' + file.name + ': could not be stored (' + (e.message || e.code || e) + ')');
          }
        }, function (e) {
          refused++;
          report('velmora: ' + file.name + ': could not be read (' + (e.message || e) + ')');
        }).then(function () { done++; });
      });
    }, Promise.resolve()).then(function () {
      return { added: added, refused: refused };
    });
  }

  window.velmoraSongs = { importFiles: importFiles, safeName: safeName, problem: problem };
})();
