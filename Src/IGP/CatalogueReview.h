// The review form's request: its checks of what the player typed, the form-encoded body (every
// value percent-encoded, the device named by the install's random identifier) and the POST to the
// redirect service, one at a time, reported on the main thread.
#pragma once

#include "CatalogueLinks.h"
#include "PlatformHttp.h"

#include <cstddef>
#include <functional>
#include <string>

namespace igp
{

class StringTable;

//! What the player typed and chose.
struct ReviewFields
{
	std::string nickname;
	std::string email;
	std::string text;
	std::string gameCode = "ALLG"; //!< the reviewed game, "ALLG" for all games
	bool gameChosen = false;
	bool useMail = true;
};

//! The longest e-mail address there is, in characters (all of them ASCII).
const std::size_t MaxEmailLength = 254;

//! The string id of the first failed check (31 e-mail, 33 review text, 32 nickname, 45 no game
//! chosen), 0 when everything passes. A field still holding its prompt counts as empty. The
//! e-mail must read name@domain.tld with a top-level domain of two to four letters, in at most
//! MaxEmailLength characters.
int CheckReview(const ReviewFields& fields, const StringTable& strings);

//! The POST body: game, action, useMail, version, country, language, device, system version,
//! identifier, nickname, e-mail, title (the reviewed game) and text, rating 0.
std::string ReviewBody(const ReviewFields& fields, const Identity& identity, const DeviceFacts& device);

class ReviewPost : public IUrlRequestDelegate
{
public:
	//! Called once per post with whether it finished and the answer.
	using Done = std::function<void(bool finished, const std::string& answer)>;

	~ReviewPost() override;
	//! Starts the POST to "<redirect service>/redir/review.php" (10 seconds); false when one is
	//! under way or the request cannot start.
	bool Send(const std::string& body, Done done);
	bool Posting() const { return m_request != nullptr; }
	void Cancel();

	void didReceiveResponse(PlatformUrlRequest*) override;
	void didReceiveData(PlatformUrlRequest*, const char* data, std::size_t size) override;
	void didFailWithError(PlatformUrlRequest*, const std::string& description) override;
	void didFinishLoading(PlatformUrlRequest*) override;

private:
	PlatformUrlRequest* m_request = nullptr;
	std::string m_answer;
	Done m_done;
};

} // namespace igp
