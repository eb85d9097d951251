#pragma once

// What signing in leaves for the other screens, and the readers it uses on the server's replies:
// the signed-in player's avatar picture, the advertisement the hub shows, the game's trophy
// records, Base64 and the element reader for the advertisement's RSS text. Every copy out of a
// reply is bounded: a text longer than its field is cut, never written past a buffer.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;

//! The signed-in player's avatar (null until the sign-in loads it), owned by the client.
extern CGLImage* g_pAvatarImage;
//! Deletes the avatar and sets it null.
void FreeAvatarImage();

//! One trophy of a trophy list.
struct TrophyInfo
{
	int id = 0;
	int points = 0;
	CGLImage* icon = nullptr; //!< owned; null until loaded
	std::string name, description, extra;
	TrophyInfo() = default;
	~TrophyInfo();
	TrophyInfo(const TrophyInfo&) = delete;
	TrophyInfo& operator=(const TrophyInfo&) = delete;
};

//! A trophy record is at most this long, each of its fields one byte less than half of it.
constexpr std::size_t kTrophyRecordMax = 255;
constexpr std::size_t kTrophyFieldMax = 127;

//! The trophy list of a reply: records separated by '|', each "id^name^description^points^extra"
//! (a missing field reads empty, a missing number 0; longer records and fields are cut). A new
//! array (ReleaseTrophyList) of count records; null and count 0 for a null or empty payload.
TrophyInfo* ProcessTrophyList(const char* data, int length, int& count);
//! Deletes the list and sets it null.
void ReleaseTrophyList(TrophyInfo*& list);

//! The advertisement of the sign-in's last step, as the hub draws it.
struct TSLiveAdvertisement
{
	static constexpr std::size_t kTextMax = 127;
	static constexpr std::size_t kTypeMax = 9;
	std::string title, description, link, fileType;
	int attachmentId = 0, fileSize = 0, width = 0, height = 0, times = 0;
	std::unique_ptr<CGLImage> picture;
	TSLiveAdvertisement();
	~TSLiveAdvertisement();
	//! Reads the fields out of the first "item" element of an RSS text (at most 1,023 bytes of
	//! it); each field is emptied first and cut to its size.
	void Read(const char* rss, int length);
};

//! The content of the first element whose name begins with name (the text between the '>' after
//! "<name" and the next "</name"), cut to max bytes; empty when there is no such element or it
//! does not end.
std::string GetXMLContent(const std::string& xml, const char* name, std::size_t max);

//! Standard Base64 (RFC 4648 alphabet, '=' padding) of length characters; false, out empty, for
//! a null text or a character outside the alphabet.
bool Base64Decode(const char* text, int length, std::vector<unsigned char>& out);

} // namespace tslive
