#pragma once

// One HTTP exchange of the player services, stepped once a frame: resolve the host, connect, send
// the owner's request bytes, read the response and hand its body over. Nothing blocks the frame:
// the name look-up runs on a thread of its own, the connect is non-blocking, and sending and
// receiving move only what the connection takes or has at that moment. An "https" services
// address goes over TLS with the server's certificate verified; the rest is the same.

#include "TSVondrelHttpReader.h"
#include "TSVondrelProtocol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tslive
{

//! What a socket asks of its owner.
class TSVondrelSocketObserver
{
public:
	virtual ~TSVondrelSocketObserver() = default;
	virtual const char* GetRequestData() = 0;
	virtual int GetRequestLength() = 0;
	//! The response body: length bytes, with a NUL after them.
	virtual void SetResponseData(char* data, int length) = 0;
};

class TSVondrelSocket
{
public:
	enum State
	{
		kIdle = 0,
		kResolving = 1,
		kConnecting = 2,
		kSending = 3,
		kReceiving = 4,
		kHandingOver = 5,
		kDone = 6,
		kError = 7,
		kCancelled = 8
	};
	//! How long a name look-up and a connect may take.
	static constexpr std::int64_t kLookupLimitMs = 9999;
	static constexpr std::int64_t kConnectLimitMs = 30000;

	TSVondrelSocket(const std::string& host, int port, TSVondrelSocketObserver* observer);
	virtual ~TSVondrelSocket() = default;
	TSVondrelSocket(const TSVondrelSocket&) = delete;
	TSVondrelSocket& operator=(const TSVondrelSocket&) = delete;

	//! Begins an exchange; one still under way is dropped (its connection closed).
	virtual void Start();
	//! One step of the exchange.
	virtual void Run() = 0;
	//! Stops the exchange (state 8) unless it is idle, done or failed.
	void Cancel();
	bool IsInProgress() const { return m_state >= kResolving && m_state <= kHandingOver; }
	bool IsErrorOccurred() const { return m_state == kError; }
	int GetState() const { return m_state; }

protected:
	//! Bytes taken (0 when the connection cannot take any now), or -1 on failure.
	virtual long RawSend(const char* data, std::size_t n) = 0;
	//! Bytes read, 0 when the peer closed, -1 when nothing is there yet, -2 on failure.
	virtual long RawRecv(char* buffer, std::size_t n) = 0;
	virtual void CloseSocket() = 0;
	//! Steps of states 3 to 5, shared by both kinds of connection.
	void RunTransfer();
	void Fail();

	int m_state = kIdle;
	std::string m_host;
	int m_port;
	TSVondrelSocketObserver* m_observer;
	std::size_t m_sent = 0;
	TSVondrelHttpReader m_reader;
};

//! The plain connection on BSD sockets.
class CIPhoneSocket : public TSVondrelSocket
{
public:
	CIPhoneSocket(const std::string& host, int port, TSVondrelSocketObserver* observer);
	~CIPhoneSocket() override;
	void Start() override;
	void Run() override;

	//! Empties the process-wide look-up cache (the root calls it when it comes up).
	static void Startup();
	//! Frees the look-up cache (the root calls it when it goes).
	static void Clearup();
	//! How many host names the look-up cache holds (at most four).
	static int CachedHostCount();

private:
	struct Lookup;
	long RawSend(const char* data, std::size_t n) override;
	long RawRecv(char* buffer, std::size_t n) override;
	void CloseSocket() override;
	//! The host's IPv4 address: 1 found, 0 not yet, -1 failed.
	int GetHostByName(std::uint32_t& address);
	bool Connect(std::uint32_t address);
	void PollConnect();

	int m_fd = -1;
	std::shared_ptr<Lookup> m_lookup;
	std::int64_t m_phaseStart = 0;
};

//! The TLS connection: libcurl connects, verifies the server's certificate against the system's
//! certificates (or the configured file) and its name, and then carries the same bytes.
class TSVondrelTlsSocket : public TSVondrelSocket
{
public:
	TSVondrelTlsSocket(const std::string& host, int port, const std::string& caFile, TSVondrelSocketObserver* observer);
	~TSVondrelTlsSocket() override;
	void Start() override;
	void Run() override;

private:
	long RawSend(const char* data, std::size_t n) override;
	long RawRecv(char* buffer, std::size_t n) override;
	void CloseSocket() override;

	std::string m_caFile;
	void* m_multi = nullptr;
	void* m_easy = nullptr;
	int m_fd = -1;
};

struct TSVondrelSocketFactory
{
	//! The socket for the services URL: TLS for https, plain otherwise.
	static std::unique_ptr<TSVondrelSocket> GetSocket(const TSVondrelUrl& url, const std::string& caFile,
		TSVondrelSocketObserver* observer);
};

} // namespace tslive
