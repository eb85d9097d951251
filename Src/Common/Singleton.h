#pragma once

#include "GameAssert.h"

#if defined(__GNUC__) || defined(__clang__)
#define MW_NO_SANITIZE_VPTR __attribute__((no_sanitize("vptr")))
#else
#define MW_NO_SANITIZE_VPTR
#endif

//! One instance per class, made by the first GetSingletonPtr() or explicitly with new; the
//! constructor registers it, the destructor unregisters it. A second instance is a programming
//! error.
template <class T>
class Singleton
{
public:
	// While this base constructs, the object is not yet a T: the cast below only moves the
	// address to the enclosing T, so the sanitizer's dynamic-type check is off for it.
	MW_NO_SANITIZE_VPTR Singleton()
	{
		GAME_ASSERT(!msSingleton, "!msSingleton");
		msSingleton = static_cast<T*>(this);
	}

	~Singleton()
	{
		GAME_ASSERT(msSingleton, "msSingleton");
		msSingleton = nullptr;
	}

	Singleton(const Singleton&) = delete;
	Singleton& operator=(const Singleton&) = delete;

	static T* GetSingletonPtr()
	{
		if (!msSingleton)
			new T();
		return msSingleton;
	}

	static T* msSingleton;
};

template <class T>
T* Singleton<T>::msSingleton = nullptr;
