'use strict';
// Small song files for the page's import: a 24 s WAV of ticks on a 120 BPM beat with an osu!
// chart over it (the two share a name, so the page puts them in one song folder), and an Ogg
// file whose signature is right but whose pages are cut off (the game's scan refuses it).
const fs = require('node:fs');
const path = require('node:path');

const title = 'Page Import Tick';

function tickWav(seconds = 24, rate = 11025, bpm = 120) {
  const frames = seconds * rate;
  const data = Buffer.alloc(frames * 2);
  for (let i = 0; i < frames; i++) {
    const t = i / rate;
    const phase = (t * bpm / 60) % 1;
    const envelope = Math.exp(-phase * (60 / bpm) * 30);
    data.writeInt16LE(Math.round(12000 * envelope * Math.sin(2 * Math.PI * 880 * t)), i * 2);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0); header.writeUInt32LE(36 + data.length, 4); header.write('WAVE', 8);
  header.write('fmt ', 12); header.writeUInt32LE(16, 16); header.writeUInt16LE(1, 20); header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24); header.writeUInt32LE(rate * 2, 28); header.writeUInt16LE(2, 32); header.writeUInt16LE(16, 34);
  header.write('data', 36); header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

function tickChart(audio, seconds = 24, bpm = 120) {
  const beatMs = 60000 / bpm;
  let out = `osu file format v14\n\n[General]\nAudioFilename: ${audio}\nMode: 0\n\n[Metadata]\nTitle:${title}\n` +
            `Artist:Velmora fixtures\n\n[Difficulty]\nSliderMultiplier:1.4\n\n[TimingPoints]\n0,${beatMs},4,1,0,70,1,0\n\n[HitObjects]\n`;
  for (let beat = 8; beat * beatMs <= (seconds - 4) * 1000; beat++) out += `${64 + 128 * (beat % 4)},192,${beat * beatMs},1,0,0:0:0:0:\n`;
  return out;
}

// Writes tick.wav, tick.osu and broken.ogg into `dir`; returns their paths.
function writeSongFiles(dir) {
  fs.mkdirSync(dir, { recursive: true });
  const files = {
    audio: path.join(dir, 'tick.wav'),
    chart: path.join(dir, 'tick.osu'),
    broken: path.join(dir, 'broken.ogg'),
  };
  fs.writeFileSync(files.audio, tickWav());
  fs.writeFileSync(files.chart, tickChart('tick.wav'));
  fs.writeFileSync(files.broken, Buffer.concat([Buffer.from('OggS\0\x02'), Buffer.from('cut off after its first bytes')]));
  return files;
}

module.exports = { title, writeSongFiles };
