/* What SoundTouch's configure writes on Debian: float samples, no NEON. */
#define SOUNDTOUCH_FLOAT_SAMPLES 1
