// Stands in for the sign-in content calls until the front end's online glue exists.
#pragma once

namespace signin
{
struct _SAVE_SIGN;

//! Content access on the platform's sign-in service: there is none to ask, so each call does
//! nothing and answers true.
inline bool open_content_read(int, const char*, _SAVE_SIGN*)
{
	return true;
}

inline bool open_content_write(int, const char*, _SAVE_SIGN*, bool)
{
	return true;
}

inline bool close_content(const char*, _SAVE_SIGN*)
{
	return true;
}
} // namespace signin
