/*
 * Declares the account side of the client: numbered requests go out through the send methods, and
 * what comes back is held in plain members. A send method returns nothing; the outcome arrives
 * later through OnUpdateSuccess or OnUpdateFailure with the request's id, and only then do the
 * getters have new values to show. The getters written out here just read members and start no
 * request. Those that return text point into the object's own strings, so the object must outlive
 * their use.
 */
#pragma once

// The player's account: registration, names and passwords, information and avatar, reputation,
// game list and trophies. The service keeps what the replies carry for the screens to read; texts
// from the server are cut to the sizes the screens expect.

#include "TSVondrelWebComponent.h"

#include <string>
#include <vector>

namespace tslive
{

//! Ids of pictures the player uploaded begin with 's': they are kept with '-' and their stamp
//! appended, every ':' turned into '@', so that they name their cached picture file.
std::string TSVondrelAvatarFileId(const std::string& id, const std::string& stamp);
//! The id a request sends back: an 's' id cut at its first '-'.
std::string TSVondrelAvatarRequestId(const char* id);

// The base class constructors are taken over unchanged, so the starting state of this part is
// exactly what the member initialisers below give; a new plain member needs its own initialiser.
class TSVondrelUser : public TSVondrelWebComponent
{
public:
	using TSVondrelWebComponent::TSVondrelWebComponent;

	// Requests (ids in brackets); a refused one reports failure -100 for its id.
	void sendRegister(const char* name, const char* password, const char* email, const char* country, int emailFlag,
		const char* device, const char* language);                                             // 11
	void sendChangeUserName(const char* name, const char* password, const char* newName);       // 14
	void sendChangePassword(const char* name, const char* old, const char* pw, const char* vp); // 50
	void sendRetrievalPassword(const char* name);                                               // 52
	void sendGetUserGameList(const char* name, int start, int count);                           // 63
	void sendGetReputation(const char* name);                                                   // 67
	void sendPointUserReputation(const char* name, int vote);                                   // 68
	void sendGetUserPhoto(const char* name);                                                    // 70
	void sendUploadUserPhoto(const char* avatar);                                               // 71, POST
	void sendGetUserInfo(const char* name);                                                     // 81
	void sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
		const char* lastName, int sex, const char* birthday);                                  // 82
	void sendGetTrophyIcon(int t);                                                              // 84
	// The array carries no length of its own, so count must not exceed the number of ids it holds.
	void sendAwardTrophy(const int* ids, int count);                                            // 85
	void sendGetGameTrophyList(int p);                                                          // 86
	void sendGetUserGameTrophyList(int p, const char* name);                                    // 87
	void sendGetAdvRSS(int p);                                                                  // 88, POST
	void sendGetGameIcon(int p);                                                                // 90
	void sendGetGeneralCondition(const char* language);                                         // 98
	void sendGetAttention();                                                                    // 99
	void sendDownloadAvatar(const char* avatarId);                                              // 101
	void sendDelCustomAvatar(const char* avatarId);                                             // 102
	void sendGetAvatarList();                                                                   // 103

	//! The stand-in for a session in request 98, which is asked before sign-in.
	static constexpr const char* kNoSession = "00000";

	// The pointer is good until the string behind it next changes, for instance through a setter
	// or a later reply. Copy the text if it has to last longer; the same holds for the other text
	// getters.
	const char* getUserName() const { return m_userName.c_str(); }
	const char* getAvatarId() const { return m_avatarId.c_str(); }
	const char* getPassword() const { return m_password.c_str(); }
	const char* getEmail() const { return m_email.c_str(); }
	// The requests take this flag as an int, but it is kept as a bool, so different non-zero
	// values cannot be told apart here.
	bool getEmailFlag() const { return m_emailFlag; }
	const char* getCountry() const { return m_country.c_str(); }
	const char* getFirstName() const { return m_firstName.c_str(); }
	const char* getLastName() const { return m_lastName.c_str(); }
	bool getSex() const { return m_sex; }
	const char* getBirthday() const { return m_birthday.c_str(); }
	int getTotalTrophy() const { return m_totalTrophy; }
	// Converted from text at each call: an empty number gives 0, and "00123" gives 123, so leading
	// zeros are lost.
	int getUserNumber() const { return std::atoi(m_userNumber.c_str()); }
	// Taken from the list itself, so it cannot disagree with it. The entries run from 0 to this
	// value less one: a list of 3 has 0, 1 and 2.
	int getNumberUserGameList() const { return static_cast<int>(m_games.size()); }
	int getNumberAvatarList() const { return static_cast<int>(m_avatars.size()); }
	const char* getUserGamePID(int i) const;
	const char* getUserGameName(int i) const;
	int getUserGameTrophy(int i) const;
	const char* getUserAvatarId(int i) const;
	const char* getUserAvatarText(int i) const;
	int getUserAvatarState(int i) const;
	double getUserReputation() const { return m_reputation; }
	int getUserBadReputationCount() const { return m_badCount; }
	int getUserGoodReputationCount() const { return m_goodCount; }
	const char* getOtherUserAvatar() const { return m_otherAvatarId.c_str(); }
	const char* getQueriedName() const { return m_queriedName.c_str(); }
	const char* getSuggestedName() const { return m_suggestedName.c_str(); }
	int getTrophyCount() const { return m_trophyCount; }
	int getBestScore() const { return m_bestScore; }
	const char* getUserData() const { return m_userData.c_str(); }
	const char* getAttention() const { return m_attention.c_str(); }
	const char* getGameIcon() const { return m_gameIcon.c_str(); }
	const char* getGameIconText() const { return m_gameIconText.c_str(); }
	int getGameIconNumber() const { return m_gameIconNumber; }
	// Only 0 selects the first text; every other k, negative ones included, gives the second.
	const char* getUserStateText(int k) const { return k == 0 ? m_stateText1.c_str() : m_stateText2.c_str(); }
	int getUserStateNumber() const { return m_stateNumber; }
	bool getUserStateFlag() const { return m_stateFlag; }
	void setUserNumber(const char* number);
	void setPassword(const char* password);
	//! The player's avatar after a change the service confirmed (its cache id).
	void setAvatarId(const char* id) { m_avatarId = id ? id : ""; }

protected:
	// The id is all that is passed in, so it alone tells which request the reply belongs to.
	void OnUpdateSuccess(int id) override;
	void OnUpdateFailure(int id) override;

private:
	// Takes just an id and a name, which is all that requests 52, 67, 70 and 81 have to pass.
	void SendNamed(int id, const char* name);

	// trophies has no initialiser: set it, or create the entry with empty braces, before it is
	// read.
	struct Game
	{
		std::string id, name;
		int trophies;
	};
	// As with Game, the int has no initialiser and needs a value before the entry is stored.
	struct Avatar
	{
		std::string id, text;
		int state;
	};

	// All start empty, so their getters return an empty text before any reply, never null.
	std::string m_userNumber, m_userName, m_password, m_email, m_country, m_firstName, m_lastName, m_birthday;
	bool m_emailFlag = false, m_sex = false;
	int m_furtherNumber = 0, m_totalTrophy = 0;
	std::vector<Game> m_games;
	std::vector<Avatar> m_avatars;
	std::string m_stateText1, m_stateText2;
	// -1 until a value is stored, which keeps "nothing yet" apart from 0.
	int m_stateNumber = -1;
	bool m_stateFlag = false;
	double m_reputation = 0;
	// setAvatarId replaces the id alone; the stamp keeps its earlier value.
	std::string m_avatarId, m_avatarStamp;
	// The counts start at 0 but the best score at -1, so a score of 0 can be told from no score
	// yet.
	int m_badCount = 0, m_goodCount = 0, m_trophyCount = 0, m_bestScore = -1;
	// Another user's picture has its own id and stamp, so storing it leaves the player's own pair
	// untouched.
	std::string m_otherAvatarId, m_otherAvatarStamp, m_userData, m_queriedName, m_suggestedName;
	std::string m_gameIcon, m_gameIconText, m_attention;
	int m_gameIconNumber = 0;
};

} // namespace tslive
