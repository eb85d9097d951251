#pragma once

// What signing in leaves behind for the screens that follow it: the player's own avatar picture,
// the advertisement of the day, the application icon's badge number, and small helpers the hub
// and the screens after it share (the language column of localised pictures, the Base64 titles of
// messages and the filling of numbered texts with values).

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace tslive
{

class CGLImage;

//! The signed-in player's avatar (null while there is none; an empty picture while the player has
//! none of his own). Owned by the client; freed with the client root.
extern CGLImage* g_pAvatarImage;

//! The advertisement fetched at sign-in, shown by the hub.
struct TSLiveAdvertisement
{
	static constexpr std::size_t kTextMax = 127;
	static constexpr std::size_t kTypeMax = 9;
	std::string title, description, link, fileType;
	int attachmentId = 0, fileSize = 0, width = 0, height = 0, times = 0;
	std::unique_ptr<CGLImage> picture;

	TSLiveAdvertisement();
	~TSLiveAdvertisement();
	TSLiveAdvertisement& operator=(TSLiveAdvertisement&&) noexcept;
	//! Reads the fields out of the first "item" element of an RSS text (at most 1,023 bytes of
	//! it); each field is emptied first and cut to its size.
	void Read(const char* rss, int length);
};

//! The content of the first element whose name begins with name (the text between the '>' after
//! "<name" and the next "</name"), cut to max bytes; empty when there is no such element or it
//! does not end.
std::string GetXMLContent(const std::string& xml, const char* name, std::size_t max);

//! The running client's advertisement.
TSLiveAdvertisement& GetAdvertisement();
//! Deletes the avatar picture and sets it null.
void FreeAvatarImage();
//! Frees the avatar picture and the advertisement (the client root does as it goes).
void ReleaseSignInData();

//! The language code the player services use for each client language index (the sign-in sends
//! it, friends' records carry it).
extern const char* const LANG_FOR_SERVER[6];
//! The index of the first entry of LANG_FOR_SERVER equal to code; 0 when none is (or code is null).
int getLangIndexFromServer(const char* code);

//! The column of a localised picture for each client language.
constexpr int KAV_LANG_MAP[6] = {0, 0, 1, 2, 4, 3};
//! KAV_LANG_MAP of a language index; 0 outside 0 to 5.
int LanguageColumn(int language);

//! The number shown on the application's icon. A desktop has no icon badge: the number is only
//! kept, for whatever shows the client's state outside its window.
void changeIconBadgeNumber(int number);
int GetIconBadgeNumber();

//! A numbered text filled with values: each "%d" or "%s" takes the next value in order, "%%" is
//! one "%", and a placeholder without a value left stays empty. The pattern comes from the string
//! pack: it is never used as a printf format.
std::string TSLiveFillText(const char* pattern, std::initializer_list<std::string> values);

} // namespace tslive
