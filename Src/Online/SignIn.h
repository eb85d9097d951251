// The sign-in layer the save files go through. A platform with signed-in users and storage
// devices would pick the player's storage here; this one has neither, so every call succeeds and
// changes nothing. The callers keep their protocol (open, read or write, close) regardless.
#pragma once

namespace signin
{
//! The sign-in layer's settings; a new game passes (1, 2, 2, false). Not read here.
struct SI_PARAM
{
	int a;
	int b;
	int c;
	bool d;
};

//! A per-file record the callers pass through; never read here.
struct _SAVE_SIGN;

//! Takes new settings for the sign-in layer: nothing to change on this platform.
void change_signin_params(SI_PARAM params);

//! Before reading a save or option file: always true, there is no storage to select.
bool open_content_read(int user, const char* fileName, _SAVE_SIGN* sign);

//! Before writing a save or option file: always true. A false answer would make the writer
//! report the save error instead of writing.
bool open_content_write(int user, const char* fileName, _SAVE_SIGN* sign, bool create);

//! After the file is done: always true.
bool close_content(const char* fileName, _SAVE_SIGN* sign);
} // namespace signin
