#pragma once

// A game's trophies as the services list them (request 86 for the current game, 87 for another
// player's), and the upload of the trophies earned on this device while signed out. Shared by
// the hub, the sign-in and the trophy screens.

#include <memory>
#include <string>
#include <vector>

namespace tslive
{

class CGLImage;
class TSVondrelUser;

struct TrophyInfo
{
	int id = 0;
	int points = 0;
	std::unique_ptr<CGLImage> icon; //!< null until fetched
	std::string name, description;
	std::string extra; //!< the record's fifth field: kept, never shown

	TrophyInfo();
	~TrophyInfo();
	TrophyInfo(TrophyInfo&&) noexcept;
	TrophyInfo& operator=(TrophyInfo&&) noexcept;
};

//! The longest trophy record and record field the list keeps; longer ones are cut.
constexpr std::size_t kTrophyRecordMax = 255;
constexpr std::size_t kTrophyFieldMax = 127;

//! Parses a trophy list payload: records split at '|', fields at '^': id, name, description,
//! points, extra text; a missing field is empty (a missing number 0). Empty for a null or empty
//! payload; otherwise one entry per record (1 + the number of '|').
std::vector<TrophyInfo> ProcessTrophyList(const char* data, int length);

//! Sends the trophies of list that "trophy.sav" marks as earned for the user service's player
//! (request 85). The sum of their points, or -1 when nothing was sent (no record for this player,
//! or nothing earned). The list is released either way.
int UploadTrophyData(std::vector<TrophyInfo>& list, TSVondrelUser& user);

} // namespace tslive
