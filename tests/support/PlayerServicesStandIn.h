#pragma once

// A stand-in player-services server for tests and for running the client locally: HTTP/1.1 on
// 127.0.0.1 at a free port, the services' request packing and reply grammar, accounts, sessions,
// friends and mailboxes held in memory, and knobs that make it fail, fall silent, answer slowly
// or cut its answers in awkward ways.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin
{

//! PNG bytes of a square picture of one colour, for the icons the server hands out.
std::string PlainPng(int side, unsigned char r, unsigned char g, unsigned char b);

class PlayerServicesStandIn
{
public:
	struct Knobs
	{
		std::map<int, int> failWith;          //!< request id -> error code answered
		std::map<int, std::string> bodyFor;   //!< request id -> the whole reply body, as given
		int delayMs = 0;                      //!< wait before answering
		bool silent = false;                  //!< read the request, never answer (until stopped)
		bool closeWithoutReply = false;       //!< read the request and close
		bool splitHeader = false;             //!< the header in two writes, 50 ms apart
		bool noLength = false;                //!< no Content-Length: the body runs to the close
		bool chunked = false;                 //!< the body in chunks
		bool lowerCaseLength = false;         //!< "content-length:"
		std::string extraBytes;               //!< sent after the body
		bool oneByteWrites = false;           //!< every byte of the answer in a write of its own
	};
	struct Request
	{
		std::string method;                   //!< "GET" or "POST"
		std::string target;                   //!< the request target as sent
		std::string host;                     //!< the Host line's value
		std::string version;                  //!< the "v" value
		std::string text;                     //!< the unpacked request text
		int id = -1;
		std::map<std::string, std::string> fields; //!< key -> value pairs after the id
	};
	struct Message
	{
		int id;
		int type;
		std::string from, to, title, body, created;
		bool read = false;
	};

	//! Listens on 127.0.0.1 at a free port, or at the given one (Port() is 0 when it is taken).
	explicit PlayerServicesStandIn(int port = 0);
	~PlayerServicesStandIn();
	PlayerServicesStandIn(const PlayerServicesStandIn&) = delete;
	PlayerServicesStandIn& operator=(const PlayerServicesStandIn&) = delete;

	int Port() const { return m_port; }
	//! "http://127.0.0.1:<port>/services/index.php"
	std::string Url() const;
	//! "oconf.bar" lines pointing at this server.
	std::string ConfigText(int gameId = 7) const;
	void SetKnobs(const Knobs& knobs);
	std::vector<Request> Requests() const;
	int ConnectionCount() const { return m_connections.load(); }
	//! Adds an account directly (name, password).
	void AddAccount(const std::string& name, const std::string& password);
	std::string SessionOf(const std::string& name) const;
	//! Makes a and b friends (confirmed) or leaves b's request to a pending.
	void AddFriend(const std::string& a, const std::string& b, bool confirmed);
	void AddMessage(const std::string& from, const std::string& to, int type, const std::string& title,
		const std::string& body, const std::string& createdUtc);
	std::vector<Message> MessagesTo(const std::string& name) const;
	//! The terms text and its stamp (request 98).
	void SetTerms(const std::string& text, const std::string& stamp);
	void SetAttention(const std::string& text);
	//! The game's trophy records of request 86 ("id^name^description^points^extra", '|' between).
	void SetGameTrophies(const std::string& records);
	//! The trophy id lists that requests 85 awarded, in order.
	std::vector<std::string> Awarded() const;
	//! The picture bytes request 101 sends (empty: an empty reply).
	void SetAvatarPicture(const std::string& bytes);
	//! The RSS text of request 88.
	void SetAdvertisement(const std::string& rss);
	//! The avatar list of request 103 ("id^text^state" records, '|' between); uploads (request 71
	//! with a '"' and Base64 picture) go to its front as "u<n>^photo^0", deletes (102) leave it.
	void SetAvatarList(const std::string& records);
	std::string AvatarList() const;
	//! The pictures uploaded so far, decoded.
	std::vector<std::string> Uploads() const;
	//! The name's current avatar id and stamp (request 81's "a" and "as").
	std::string AvatarOf(const std::string& name) const;

	// Games, their trophies and icons (PlayerServicesStandInTrophies.cpp). Replies are the records
	// as given, so tests can hand the client bad ones too.
	//! A player's game list of request 63: records "id^name^trophy score", '|' between.
	void SetPlayerGames(const std::string& name, const std::string& records);
	//! The trophy records a player holds in a game (request 87).
	void SetPlayerTrophies(const std::string& name, int game, const std::string& records);
	//! A game's own trophy records (request 86 with that game id; other ids get SetGameTrophies').
	void SetGameTrophyList(int game, const std::string& records);
	//! The reply payload of request 90 for a game, as given (no entry: an empty reply).
	void SetGameIconReply(int game, const std::string& payload);
	//! The well-formed reply 90 of a game icon: "d|<Base64 picture>|t|icon".
	static std::string GameIconReply(const std::string& picture);
	//! The picture bytes of a trophy's icon (request 84 answers them in Base64; none: an empty reply).
	void SetTrophyIcon(int trophy, const std::string& bytes);
	//! Base64 as the services send pictures.
	static std::string Base64Of(const std::string& bytes);
	//! For local play: two games with plain coloured icons, each player holding some of the
	//! trophies of SetGameTrophies' list, with icons.
	void AddDemoGames(const std::vector<std::string>& players);

	// Friends screen helpers (PlayerServicesStandInFriends.cpp).
	//! Gives the player a session of his own, as a player signed in elsewhere has: listed online.
	void SetOnline(const std::string& name);
	//! The avatar id the player's records carry.
	void SetAvatarId(const std::string& name, const std::string& avatarId);
	//! The reputation the friend lists give the player, as written there ("3.5" unless set).
	void SetReputation(const std::string& name, const std::string& reputation);
	//! Ends the friendship of a and b, whoever asked.
	void RemoveFriend(const std::string& a, const std::string& b);

private:
	struct Account
	{
		std::string name, password, email = "a@b.c", country = "US", first, last, birthday;
		int number = 0, emailFlag = 0, sex = 0, good = 0, bad = 0;
		std::string avatarId = "s3", avatarStamp = "2024-01-01 10:00:00";
		std::string reputation = "3.5";
	};
	struct Friendship
	{
		std::string a, b; // b asked a when not confirmed
		bool confirmed;
	};

	void Serve();
	void Handle(int fd);
	std::string Answer(const Request& r, bool& known);
	Account* FindAccount(const std::string& name);
	std::string SessionOfLocked(const std::string& name) const;
	Account* AccountOfSession(const std::string& session);
	//! Requests 63, 84, 86, 87 and 90 of the player me.
	std::string AnswerGames(const Request& r, const std::string& me);

	// The avatar requests 71, 102 and 103 (PlayerServicesStandInProfile.cpp).
	std::string AnswerAvatar(const Request& r, Account& me);

	int m_listen = -1;
	int m_port = 0;
	std::atomic<bool> m_stop{false};
	std::atomic<int> m_connections{0};
	std::thread m_thread;
	std::vector<std::thread> m_workers;
	mutable std::mutex m_lock;
	Knobs m_knobs;
	std::vector<Request> m_requests;
	std::vector<Account> m_accounts;
	std::map<std::string, std::string> m_sessions; // session -> name
	std::vector<Friendship> m_friends;
	std::vector<Message> m_messages;
	std::string m_terms = "Terms of play", m_termsStamp = "20240101", m_attention = "Welcome";
	std::string m_gameTrophies = "1^First steps^Finish a level^10^a|2^Collector^Find every bone^20^b";
	std::vector<std::string> m_awarded;
	std::string m_avatarPicture;
	std::string m_advertisement = "<rss><channel><item><title>Marrowick 2</title><description>Soon</description>"
		"<link>https://example.invalid/m2</link><fileType>png</fileType><attachment_id>5</attachment_id>"
		"<width>64</width><height>32</height><times>3</times></item></channel></rss>";
	std::map<std::string, std::string> m_playerGames;                 // lower-cased name -> records
	std::map<std::pair<std::string, int>, std::string> m_playerTrophies; // (lower-cased name, game)
	std::map<int, std::string> m_gameTrophyLists, m_gameIconReplies, m_trophyIcons;

	std::vector<std::string> m_avatarList{"s1^2024-01-01 10@00^1", "s2^2024-01-02 10@00^1", "u7^photo^0"};
	std::vector<std::string> m_uploads;
	int m_nextPhoto = 100;
	int m_nextNumber = 1000, m_nextMessage = 1, m_nextSession = 1, m_stamp = 100;
};

} // namespace standin
