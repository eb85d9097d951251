#pragma once

// TCP connections that never hold up the frame: the host name is looked up on a short-lived
// thread of its own and each address is connected to without blocking; Poll, once a frame, only
// looks how far the attempt got. The owner decides how long it waits (by its own clock) and drops
// the attempt with Cancel or by letting the object go: a look-up still running then ends on its
// own and frees what it holds.

#include <memory>
#include <string>

class PlatformTcpConnect
{
public:
	enum State
	{
		Idle,
		LookingUp,
		Connecting,
		Connected,
		Failed
	};

	PlatformTcpConnect() = default;
	~PlatformTcpConnect();
	PlatformTcpConnect(const PlatformTcpConnect&) = delete;
	PlatformTcpConnect& operator=(const PlatformTcpConnect&) = delete;

	//! Starts connecting to host:port (an attempt under way is dropped). With a service name
	//! ("xmpp-client"), the targets the host's TCP service records name for it come first, and
	//! host:port is tried when it has none. A numeric address is connected to at once, so a
	//! refusal the system knows at once ends the attempt here (state Failed). False (state Failed)
	//! when no thread can be started.
	bool Start(const std::string& host, int port, const std::string& service = std::string());
	//! One look at the attempt; never waits.
	State Poll();
	State GetState() const { return m_state; }
	//! The connected socket (still non-blocking), now the caller's to close; -1 unless Connected.
	int TakeSocket();
	//! Why the attempt failed: no address for the host, or the error of its last connect.
	bool LookupFailed() const { return m_lookupFailed; }
	int LastError() const { return m_error; }
	//! Drops the attempt (state Idle).
	void Cancel();

private:
	struct Lookup;
	void ConnectNext();
	void CloseSocket();

	State m_state = Idle;
	std::shared_ptr<Lookup> m_lookup;
	std::size_t m_next = 0;
	int m_fd = -1;
	int m_error = 0;
	bool m_lookupFailed = false;
};

//! Whether a host answers on a TCP port, asked without waiting: the look-up and connect above,
//! the connection closed as soon as it is made. The values follow the phone's reachability
//! monitor: 0 not reachable, 2 reachable over the local network (a desktop has no carrier link).
class PlatformReachability
{
public:
	enum Status
	{
		Checking = -1,
		NotReachable = 0,
		ReachableViaWiFi = 2
	};

	//! Starts asking about host:port.
	void Start(const std::string& host, int port);
	//! The answer so far; Checking while the check runs. Never waits.
	Status Poll();
	void Cancel();

private:
	PlatformTcpConnect m_connect;
	Status m_status = NotReachable;
};
