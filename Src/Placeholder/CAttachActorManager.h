// Stands in for the attach-actor pool until the level runtime exists.
#pragma once

#include "Singleton.h"

//! The pool of attach actors; there are no actors to pool yet.
class CAttachActorManager : public Singleton<CAttachActorManager>
{
public:
	virtual ~CAttachActorManager() {}

	//! Deletes every pooled attach actor and refills the pool.
	void Reset() {}
};
