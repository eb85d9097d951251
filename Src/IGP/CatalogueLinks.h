// What the catalogue sends to the redirect service and the configuration server: the install and
// launch ping, the configuration address, the store and video links, and the link grabber that
// has the redirect service resolve a link into the address the browser opens. Every value put
// into an address is percent-encoded, and the device is named by a random identifier made once
// per install, never by anything of the machine.
#pragma once

#include "PlatformConnect.h"
#include "PlatformHttp.h"

#include <string>

namespace igp
{

//! Which game this is and where: from "igpdata" and the device's region.
struct Identity
{
	std::string game;     //!< 4-character game code
	std::string version;  //!< catalogue data version
	std::string language; //!< two-letter language code
	std::string country;  //!< two-letter region, "XX" when the device has none
};

//! What is said about the device.
struct DeviceFacts
{
	std::string model;
	std::string systemVersion;
	std::string identifier; //!< the per-install identifier
};
//! The device's model and system version and the install identifier.
DeviceFacts CurrentDeviceFacts();
//! The random identifier of this install: 32 hexadecimal digits kept in the documents file
//! "installid", made on first use.
std::string InstallIdentifier();

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
//! Percent-encodes everything but letters, digits and "-._~".
std::string UrlEncode(const std::string& value);

//! The configuration download's address on the configuration server.
std::string ConfigUrl(const Identity& identity, const DeviceFacts& device);
//! The install date: the content of "dateI", or now as "yyyy-MM-dd_HH:mm:ss", then written to
//! "dateI". Empty when "dateI" could not be written.
std::string InstallDate();
//! The install and launch ping's address; it holds no spaces.
std::string PingUrl(const Identity& identity, const DeviceFacts& device, const std::string& installDate,
	const std::string& gameVersion);
//! The store (buy) or video link of a game code, with "&spec_cat=<tag>" for a non-empty tag.
std::string StoreLink(const std::string& code, const Identity& identity, const DeviceFacts& device,
	const std::string& originTag, bool video);
//! The demo file's address on the configuration server.
std::string DemoFileUrl(const std::string& name);

//! Sends the install and launch ping once per process (reads "igpdata", writes "dateI"); the
//! answer is dropped. False when "igpdata" cannot be read or the request cannot start.
bool SendGameInfo(int languageIndex, const std::string& gameVersion);
//! Whether the ping was sent in this process.
bool GameInfoSent();

//! Has the redirect service resolve links, and probes the configuration server. Its requests
//! run on the frame's URL polling (main thread). A link request is sent only once the server
//! answers a connect (asked without waiting, Step once a frame): offline, the link fails at once
//! instead of at the end of the request's time-out.
class LinkGrabber : public IUrlRequestDelegate
{
public:
	enum Status
	{
		Failed = -1,
		Idle = 0,
		Resolving = 1,
		Received = 2,
		Probing = 3,
	};
	~LinkGrabber() override;
	void PokeConnectivity();
	//! Starts resolving a link: status Resolving while the server's reachability is checked and
	//! the request runs; Failed when the server cannot be reached.
	void GetRedirectLink(const std::string& url);
	//! Advances the reachability check of a link request (the frame's time, in seconds).
	void Step(double now);
	int CurrentStatus() const { return m_status; }
	//! The resolved address (only with status Received).
	const std::string& GetFinalLink() const { return m_finalLink; }

	void didReceiveResponse(PlatformUrlRequest* request) override;
	void didReceiveData(PlatformUrlRequest* request, const char* data, std::size_t size) override;
	void didFailWithError(PlatformUrlRequest* request, const std::string& description) override;
	void didFinishLoading(PlatformUrlRequest* request) override;

	//! The longest address taken from the redirect service.
	static const std::size_t MaxLink = 254;

private:
	void Start(const std::string& url, double seconds);
	void EndCheck();
	PlatformUrlRequest* m_request = nullptr;
	PlatformReachability m_reach;
	std::string m_pendingLink;
	double m_checkStart = -1;
	int m_status = Idle;
	std::string m_received;
	std::string m_finalLink;
};

} // namespace igp
