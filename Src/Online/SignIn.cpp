/*
 * Answers each storage request with success without reading its arguments, so callers proceed
 * directly.
 */
#include "SignIn.h"

namespace signin
{
void change_signin_params(SI_PARAM)
{
}

bool open_content_read(int, const char*, _SAVE_SIGN*)
{
	return true;
}

bool open_content_write(int, const char*, _SAVE_SIGN*, bool)
{
	return true;
}

bool close_content(const char*, _SAVE_SIGN*)
{
	return true;
}
} // namespace signin
