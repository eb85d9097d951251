/*
 * Turns a string id of the login, registration and terms screens into its English words by a
 * linear search of one static table, built once and shared by every call.
 */
#include "CommunityLoginTexts.h"

namespace bundle
{

const char* CommunityLoginText(int id)
{
	struct Text
	{
		int id;
		const char* text;
	};
	// Rows stand in rising id order only for reading; the search does not depend on it. The last
	// id, 241, equals kCommunityLastTextId, so a higher one would need that limit raised too.
	static const Text texts[] = {{4, "User name"}, {5, "Password"}, {6, "Log in"}, {7, "Forgot password"},
		{8, "Type your user name: your password goes to the e-mail address of your account."}, {10, "User name"},
		{11, "E-mail"}, {12, "Password"}, {13, "Repeat password"}, {14, "Send me news by e-mail"}, {15, "Register"},
		{22, "Notice"}, {42, "Send"}, {46, "Sign in automatically"}, {136, "The server cannot be reached."},
		{137, "The server did not answer in time."}, {138, "Type a user name."}, {139, "Type a password."},
		{140, "Type the password twice."}, {143, "Type an e-mail address."},
		{149, "The two passwords differ."}, {163, "Sign in now"}, {164, "Later"}, {184, "An e-mail address has no blanks."},
		{186, "Your password is on its way to your e-mail address."},
		{190, "Use only letters, digits and _ ."}, {203, "I accept the terms of use"},
		{205, "Your account is ready."}, {241, "Done"}};
	for (const Text& t : texts)
	{
		if (t.id == id)
			return t.text;
	}
	return nullptr;
}

} // namespace bundle
