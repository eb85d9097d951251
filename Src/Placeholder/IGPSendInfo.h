// Stands in for the catalogue's install-information sender until the promotion catalogue exists.
#pragma once

//! Created by the catalogue state on its first entry, deleted by the application; it has
//! nothing to send yet.
class IGPSendInfo
{
public:
	virtual ~IGPSendInfo() {}
};
