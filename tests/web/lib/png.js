'use strict';
// Reads the pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced), enough to tell a drawn
// frame from a blank one without a picture library.
const zlib = require('node:zlib');

function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG file');
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// Variance of the pixels' brightness: about 0 for a blank (one-colour) picture.
function brightnessVariance(image) {
  let sum = 0, sumSquares = 0;
  const n = image.width * image.height;
  for (let i = 0; i < n; i++) {
    const o = i * 4;
    const v = 0.299 * image.pixels[o] + 0.587 * image.pixels[o + 1] + 0.114 * image.pixels[o + 2];
    sum += v;
    sumSquares += v * v;
  }
  const mean = sum / n;
  return sumSquares / n - mean * mean;
}

// Share of the pixels in a rectangle that are red-dominant in one picture and blue-dominant in
// the other (or the reverse): how much of a red and blue pattern moved.
function colourSwapShare(a, b, rect) {
  let swapped = 0, counted = 0;
  const side = (img, o) => {
    const r = img.pixels[o], bl = img.pixels[o + 2];
    if (r > bl + 30) return 1;
    if (bl > r + 30) return -1;
    return 0;
  };
  for (let y = rect.y; y < rect.y + rect.height; y++) {
    for (let x = rect.x; x < rect.x + rect.width; x++) {
      const o = (y * a.width + x) * 4;
      const sa = side(a, o), sb = side(b, o);
      if (sa !== 0 || sb !== 0) {
        counted++;
        if (sa !== sb) swapped++;
      }
    }
  }
  return counted ? swapped / counted : 0;
}

module.exports = { decodePng, brightnessVariance, colourSwapShare };
