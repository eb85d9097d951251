#pragma once

#include <string>

//! The kinds of device InputManager::CreateInputDevice makes; GetType() answers them.
enum INPUT_DEVICE_TYPE
{
	INPUT_DEVICE_KEYBOARD = 0,
	INPUT_DEVICE_MOUSE = 1,
	INPUT_DEVICE_TOUCHPAD = 2
};

//! Base of every named input device. Each device gets a unique number at construction, counted
//! from 1 for the first device of the process.
class InputDevice
{
public:
	explicit InputDevice(const char* name);
	virtual ~InputDevice();

	//! Takes the device's snapshot for the coming frame (the base has none).
	virtual void Update() {}
	virtual void UpdateOnlineServer() {}
	virtual void UpdateOnlineClinet() {}
	//! INPUT_DEVICE_TYPE of the device; -1 for the base.
	virtual int GetType() const { return -1; }

	int GetID() const { return m_id; }
	const char* GetName() const { return m_name.c_str(); }

	//! The last number handed out; the next device gets one more.
	static int msNextInputID;

protected:
	int m_id;
	std::string m_name;
};
