/*
 * Builds the requests about accounts, profiles, avatars, trophies and games, and keeps what the
 * replies bring. A send method that takes texts checks them first and refuses the request under
 * its own number if they do not fit; otherwise Head plus the fields goes to SendByGet or
 * SendByPost. OnUpdateSuccess picks the members to fill by the reply's number and then reports, so
 * the observer reads the new values from this object. Reply fields are fetched through Field, so a
 * short reply yields empty texts and zeros instead of reading past its end.
 */
#include "TSVondrelUser.h"

#include <cstdlib>
#include <cstring>

namespace tslive
{

namespace
{
constexpr std::size_t kName = 15;   // text 16
constexpr std::size_t kText = 127;  // text 128
constexpr std::size_t kStamp = 63;  // text 64

// Whether every given text may go into a request.
bool Safe(std::initializer_list<const char*> values)
{
	for (const char* v : values)
	{
		if (!TSVondrelIsSafeValue(v))
			return false;
	}
	return true;
}

// Returns a reference into f, or to one shared empty string when i is past the end. It must not
// outlive f.
const std::string& Field(const std::vector<std::string>& f, std::size_t i)
{
	static const std::string empty;
	return i < f.size() ? f[i] : empty;
}

// Sub-fields split at any of the given separators.
std::vector<std::string> Sub(const std::string& text, const char* seps)
{
	// Starts with one empty piece, so an empty text still gives one piece and "a^^b" gives three,
	// the middle one empty.
	std::vector<std::string> out(1);
	for (char c : text)
	{
		if (std::strchr(seps, c))
			out.emplace_back();
		else
			out.back() += c;
	}
	return out;
}
} // namespace

std::string TSVondrelAvatarFileId(const std::string& id, const std::string& stamp)
{
	// Ids that begin with 's' get their stamp appended, so a new stamp makes a new id: "s12" with
	// "10:20:30" becomes "s12-10@20@30". Other ids are returned as they are, without the stamp.
	if (id.empty() || id[0] != 's')
		return id;
	std::string out = id + "-" + stamp;
	for (char& c : out)
	{
		if (c == ':')
			c = '@';
	}
	return out;
}

std::string TSVondrelAvatarRequestId(const char* id)
{
	std::string out = id ? id : "";
	// Takes the stamp off again by cutting at the first '-': "s12-10@20@30" becomes "s12". Without
	// a '-', find returns npos and the whole id stays.
	if (!out.empty() && out[0] == 's')
		out = out.substr(0, out.find('-'));
	return out;
}

// ---- Requests -------------------------------------------------------------------------------

void TSVondrelUser::sendRegister(const char* name, const char* password, const char* email, const char* country,
	int emailFlag, const char* device, const char* language)
{
	// device and language may be null, unlike the other texts: a missing language is sent as an
	// empty l field, a missing device leaves its d field out.
	if (!name || !password || !email || !country || !*name || !Safe({name, password, email, country, device, language}))
	{
		Refuse(11);
		return;
	}
	std::string r = Head(11, name) + Format("|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", password, email, country, emailFlag,
		language ? language : "");
	if (device)
		r += Format("d|%s|", device);
	SendByGet(std::move(r));
}

void TSVondrelUser::sendChangeUserName(const char* name, const char* password, const char* newName)
{
	if (!name || !password || !newName || !*newName || !Safe({name, password, newName}))
	{
		Refuse(14);
		return;
	}
	SendByGet(Head(14, name) + Format("|p|%s|nu|%s|o|1", password, newName));
}

void TSVondrelUser::sendChangePassword(const char* name, const char* old, const char* pw, const char* vp)
{
	// The new password and its repetition must be equal before anything is sent, so checking pw
	// with Safe covers vp as well.
	if (!name || !old || !pw || !vp || std::strcmp(pw, vp) != 0 || !Safe({name, old, pw}))
	{
		Refuse(50);
		return;
	}
	SendByGet(Head(50, name) + Format("|p|%s|np|%s|vp|%s|", old, pw, vp));
}

void TSVondrelUser::sendRetrievalPassword(const char* name)
{
	if (!name || !*name || !Safe({name}))
	{
		Refuse(52);
		return;
	}
	SendByGet(Head(52, name) + "|");
}

void TSVondrelUser::sendGetUserGameList(const char* name, int start, int count)
{
	if (start < 0 || count < 0 || !Safe({name}))
	{
		Refuse(63);
		return;
	}
	// start goes out as d and count as l. Without a name the text has no final '|' here; SendByGet
	// adds it.
	std::string r = Head(63) + Format("|d|%d|l|%d", start, count);
	if (name)
		r += Format("|n|%s|", name);
	SendByGet(std::move(r));
}

// Requests 67, 70 and 81: the player's own, or another player's when a name is given.
void TSVondrelUser::SendNamed(int id, const char* name)
{
	if (!Safe({name}))
	{
		Refuse(id);
		return;
	}
	// Without a name the request is the bare Head, to which SendByGet adds the final '|'.
	SendByGet(Head(id) + (name ? Format("|n|%s|", name) : std::string()));
}

void TSVondrelUser::sendGetReputation(const char* name)
{
	SendNamed(67, name);
}

void TSVondrelUser::sendGetUserPhoto(const char* name)
{
	SendNamed(70, name);
}

void TSVondrelUser::sendGetUserInfo(const char* name)
{
	SendNamed(81, name);
}

void TSVondrelUser::sendPointUserReputation(const char* name, int vote)
{
	// The vote has two accepted values, 1 and 5; any other number is refused here.
	if (!name || !*name || (vote != 1 && vote != 5) || !Safe({name}))
	{
		Refuse(68);
		return;
	}
	SendByGet(Head(68) + Format("|n|%s|r|%d|", name, vote));
}

void TSVondrelUser::sendUploadUserPhoto(const char* avatar)
{
	if (!avatar || !*avatar || !Safe({avatar}))
	{
		Refuse(71);
		return;
	}
	// SendByPost appends nothing, so the final '|' has to be written here. The avatar goes out
	// without its stamp.
	SendByPost(Head(71) + Format("|d|%s|", TSVondrelAvatarRequestId(avatar).c_str()));
}

void TSVondrelUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
	const char* lastName, int sex, const char* birthday)
{
	// A null text, or -1 for emailFlag and sex, means "leave unchanged". When nothing at all would
	// change, the request is refused.
	if ((!email && emailFlag == -1 && !country && !firstName && !lastName && sex == -1 && !birthday) ||
		!Safe({email, country, firstName, lastName, birthday}))
	{
		Refuse(82);
		return;
	}
	std::string r = Head(82);
	// The given fields are chained, each starting with its own '|': an email "a" and sex 1 give
	// "|email|a|sex|1", and SendByGet closes the text.
	if (email)
		r += Format("|email|%s", email);
	if (emailFlag != -1)
		r += Format("|email_flag|%d", emailFlag);
	if (country)
		r += Format("|country|%s", country);
	if (firstName)
		r += Format("|firstname|%s", firstName);
	if (lastName)
		r += Format("|lastname|%s", lastName);
	if (sex != -1)
		r += Format("|sex|%d", sex);
	if (birthday)
		r += Format("|birthday|%s|", birthday);
	SendByGet(std::move(r));
}

void TSVondrelUser::sendGetTrophyIcon(int t)
{
	SendByGet(Head(84) + Format("|t|%d|", t));
}

void TSVondrelUser::sendAwardTrophy(const int* ids, int count)
{
	if (!ids || count <= 0)
	{
		Refuse(85);
		return;
	}
	// The ids are joined by commas, with the comma before all but the first: 3, 7 and 9 become
	// "3,7,9".
	std::string list;
	for (int i = 0; i < count; ++i)
		list += Format(i ? ",%d" : "%d", ids[i]);
	// A list too long for a GET is refused by the sending itself (failure -100).
	SendByGet(Head(85) + "|t|" + list + "|");
}

void TSVondrelUser::sendGetGameTrophyList(int p)
{
	// -1 stands for "no p": the field is left out and just the closing '|' follows Head.
	SendByGet(Head(86) + (p == -1 ? std::string("|") : Format("|p|%d|", p)));
}

void TSVondrelUser::sendGetUserGameTrophyList(int p, const char* name)
{
	if (!Safe({name}))
	{
		Refuse(87);
		return;
	}
	std::string r = Head(87);
	if (p != -1)
		r += Format("|p|%d", p);
	if (name)
		r += Format("|n|%s|", name);
	SendByGet(std::move(r));
}

void TSVondrelUser::sendGetAdvRSS(int p)
{
	// Sent by POST, so both forms must bring their own final '|'.
	SendByPost(Head(88) + (p == -1 ? std::string("|") : Format("|p|%d|", p)));
}

void TSVondrelUser::sendGetGameIcon(int p)
{
	SendByGet(Head(90) + (p == -1 ? std::string("|") : Format("|p|%d|", p)));
}

void TSVondrelUser::sendGetGeneralCondition(const char* language)
{
	if (!language || !Safe({language}))
	{
		Refuse(98);
		return;
	}
	// kNoSession is passed as the user because leaving that argument out would make Head put in
	// the session.
	SendByGet(Head(98, kNoSession) + Format("|l|%s|", language));
}

void TSVondrelUser::sendGetAttention()
{
	SendByGet(Head(99) + "|");
}

void TSVondrelUser::sendDownloadAvatar(const char* avatarId)
{
	if (!avatarId || !*avatarId || !Safe({avatarId}))
	{
		Refuse(101);
		return;
	}
	// The stamp is cut off, so a file id from TSVondrelAvatarFileId can be passed in directly.
	SendByGet(Head(101) + "|d|" + TSVondrelAvatarRequestId(avatarId));
}

void TSVondrelUser::sendDelCustomAvatar(const char* avatarId)
{
	if (!avatarId || !*avatarId || !Safe({avatarId}))
	{
		Refuse(102);
		return;
	}
	// Here the id is sent exactly as given, a stamp included, unlike in requests 71 and 101.
	SendByGet(Head(102) + Format("|d|%s", avatarId));
}

void TSVondrelUser::sendGetAvatarList()
{
	SendByGet(Head(103));
}

void TSVondrelUser::setUserNumber(const char* number)
{
	// Null keeps the earlier number, whereas null given to setPassword empties the password.
	if (number)
		m_userNumber = Cut(number, kName);
}

void TSVondrelUser::setPassword(const char* password)
{
	// The old characters are overwritten before the assignment, which by itself may leave them in
	// memory. password must not point into m_password, as it would be zeroed before it is copied.
	std::fill(m_password.begin(), m_password.end(), '\0');
	m_password = password ? password : "";
}

// ---- Readers --------------------------------------------------------------------------------

const char* TSVondrelUser::getUserGamePID(int i) const
{
	// The pointer holds until the next reply 63 refills m_games. An index outside the list gives
	// null, and -1 from getUserGameTrophy.
	return i >= 0 && i < getNumberUserGameList() ? m_games[i].id.c_str() : nullptr;
}

const char* TSVondrelUser::getUserGameName(int i) const
{
	return i >= 0 && i < getNumberUserGameList() ? m_games[i].name.c_str() : nullptr;
}

int TSVondrelUser::getUserGameTrophy(int i) const
{
	return i >= 0 && i < getNumberUserGameList() ? m_games[i].trophies : -1;
}

const char* TSVondrelUser::getUserAvatarId(int i) const
{
	return i >= 0 && i < getNumberAvatarList() ? m_avatars[i].id.c_str() : nullptr;
}

const char* TSVondrelUser::getUserAvatarText(int i) const
{
	return i >= 0 && i < getNumberAvatarList() ? m_avatars[i].text.c_str() : nullptr;
}

int TSVondrelUser::getUserAvatarState(int i) const
{
	return i >= 0 && i < getNumberAvatarList() ? m_avatars[i].state : -1;
}

// ---- Replies --------------------------------------------------------------------------------

void TSVondrelUser::OnUpdateSuccess(int id)
{
	const std::vector<std::string> f = RestFields();
	std::size_t a = 0;
	// A reply about another player starts with "n" and the name, and a then skips those two
	// fields: in "n|bob|4.5,2,17" the data is at index 2, without the prefix at 0. The four
	// numbers excluded here are read without such a prefix, so an "n" in their first field is
	// plain data.
	const bool aboutOther = id != 53 && id != 90 && id != 99 && id != 103 && Field(f, 0) == "n";
	if (aboutOther)
	{
		a = 2;
		m_queriedName = Cut(Field(f, 1), kName);
	}
	switch (id)
	{
	case 53:
		m_country = Cut(Field(f, 1), kText);
		break;
	case 63: {
		// One record per field after the prefix: an empty reply is an empty list, and a reply
		// about another player has no empty record past its last field.
		m_games.clear();
		for (std::size_t i = a; i < f.size(); ++i)
		{
			// A single empty field after the prefix means no games; without this stop it would
			// become a record with empty texts and 0 trophies.
			if (f[i].empty() && f.size() == a + 1)
				break; // an empty list
			const std::vector<std::string> s = Sub(f[i], "^");
			m_games.push_back({Cut(Field(s, 0), kText), Cut(Field(s, 1), kText), std::atoi(Field(s, 2).c_str())});
		}
		break;
	}
	case 64:
		if (Field(f, a) != "t")
			break;
		// The flag is true for any number but 1, including a missing one, which reads as 0. When
		// it is false, the texts and number of an earlier reply stay in place.
		m_stateFlag = std::atoi(Field(f, a + 1).c_str()) != 1;
		if (m_stateFlag && Field(f, a + 2) == "a")
		{
			const std::vector<std::string> s = Sub(Field(f, a + 3), "^");
			m_stateText1 = Cut(Field(s, 0), kText);
			m_stateText2 = Cut(Field(s, 1), kText);
			m_stateNumber = std::atoi(Field(s, 2).c_str());
		}
		break;
	case 65:
		m_userData = Field(f, a);
		break;
	case 67: {
		// "4.5,2,17" gives a reputation of 4.5, 2 bad and 17 good.
		const std::vector<std::string> s = Sub(Field(f, a), ",");
		m_reputation = std::atof(Field(s, 0).c_str());
		m_badCount = std::atoi(Field(s, 1).c_str());
		m_goodCount = std::atoi(Field(s, 2).c_str());
		break;
	}
	case 69:
		m_bestScore = std::atoi(Field(f, a).c_str());
		break;
	case 70:
		// Another player's avatar has members of its own, so looking at someone else leaves the
		// player's own picture unchanged. The indexes 3 and 5 are 1 and 3 moved on by the prefix.
		if (aboutOther)
		{
			m_otherAvatarStamp = Cut(Field(f, 5), kStamp);
			m_otherAvatarId = TSVondrelAvatarFileId(Cut(Field(f, 3), kStamp), m_otherAvatarStamp);
		}
		else
		{
			m_avatarStamp = Cut(Field(f, 3), kStamp);
			m_avatarId = TSVondrelAvatarFileId(Cut(Field(f, 1), kStamp), m_avatarStamp);
		}
		break;
	case 79:
		m_trophyCount = std::atoi(Field(f, a).c_str());
		break;
	case 81: {
		// The fields come in pairs and value k is the second of its pair: value(3) is field 7, or
		// 9 behind the name prefix. The first of each pair is not looked at, so the order alone
		// decides what a value means.
		auto value = [&](int k) -> const std::string& { return Field(f, a + 1 + 2 * k); };
		m_userNumber = Cut(value(0), kName);
		m_userName = Cut(value(1), kName);
		m_email = Cut(value(2), kText);
		m_emailFlag = std::atoi(value(3).c_str()) != 0;
		m_country = Cut(value(4), kText);
		// The stamp, value 6, is stored before the id, value 5, because the file id is built from
		// it. A reply about another player fills these same members.
		m_avatarStamp = Cut(value(6), kText);
		m_avatarId = TSVondrelAvatarFileId(Cut(value(5), kText), m_avatarStamp);
		m_reputation = std::atoi(value(7).c_str());
		m_firstName = Cut(value(8), kText);
		m_lastName = Cut(value(9), kText);
		m_sex = std::atoi(value(10).c_str()) != 0;
		m_birthday = Cut(value(11), kText);
		m_furtherNumber = std::atoi(value(12).c_str());
		m_totalTrophy = std::atoi(value(13).c_str());
		break;
	}
	case 90:
		m_gameIcon = Field(f, 1);
		m_gameIconText = Cut(Field(f, 3), 7);
		m_gameIconNumber = std::atoi(Field(f, 5).c_str());
		break;
	case 99:
		// Kept as raw text with its '|' signs, since the content is not split here.
		m_attention = RestOfReply();
		break;
	case 103:
		// One avatar per field, an empty one included (an empty id: the profile draws an empty
		// picture for it and downloads nothing).
		m_avatars.clear();
		for (const std::string& record : f)
		{
			const std::vector<std::string> s = Sub(record, "^");
			const std::string text = Cut(Field(s, 1), kText);
			// The second piece serves both as the stamp for the file id and as the text:
			// "s7^12:30^1" gives id "s7-12@30", text "12:30" and state 1.
			m_avatars.push_back({TSVondrelAvatarFileId(Cut(Field(s, 0), kText), text), text,
				std::atoi(Field(s, 2).c_str())});
		}
		break;
	default:
		break;
	}
	// Reached for unlisted numbers too, so requests whose reply holds nothing to keep still end
	// with a callback.
	ReportSuccess(id);
}

void TSVondrelUser::OnUpdateFailure(int id)
{
	// The code must be read first: it moves the parse position on to the "u" and name that can
	// follow it.
	const int code = GetNextResponseIntToken();
	if (id == 11 && code == 48)
	{
		// Cleared before reading, so a refusal without a suggestion does not show the name from an
		// earlier attempt.
		m_suggestedName.clear();
		if (IsNextResponseStringToken("u"))
			m_suggestedName = Cut(NextToken(), kName);
	}
	ReportFailure(id, code);
}

} // namespace tslive
