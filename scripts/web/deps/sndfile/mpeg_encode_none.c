/* The browser build decodes MP3 (mpg123) but does not encode it: LAME is not built for the
   browser. These take the place of libsndfile's encoder, refusing as a build without it does. */
#include "sfconfig.h"
#include "sndfile.h"
#include "common.h"
#include "mpeg.h"

int mpeg_l3_encoder_init (SF_PRIVATE *psf, int info_tag)
{	(void) info_tag ;
	psf_log_printf (psf, "This version of libsndfile was compiled without MPEG Layer 3 encoding support.\n") ;
	return SFE_UNIMPLEMENTED ;
}
int mpeg_l3_encoder_write_id3tag (SF_PRIVATE *psf) { (void) psf ; return SFE_UNIMPLEMENTED ; }
int mpeg_l3_encoder_set_quality (SF_PRIVATE *psf, double compression) { (void) psf ; (void) compression ; return SF_FALSE ; }
int mpeg_l3_encoder_set_bitrate_mode (SF_PRIVATE *psf, int mode) { (void) psf ; (void) mode ; return SF_FALSE ; }
int mpeg_l3_encoder_get_bitrate_mode (SF_PRIVATE *psf) { (void) psf ; return SF_BITRATE_MODE_CONSTANT ; }
