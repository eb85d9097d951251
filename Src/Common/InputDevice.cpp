/*
 * Gives each constructed device the next number and stores its name.
 */
#include "InputDevice.h"

int InputDevice::msNextInputID = 0;

InputDevice::InputDevice(const char* name) : m_id(++msNextInputID), m_name(name ? name : "")
{
}

InputDevice::~InputDevice()
{
}
