#pragma once

//! Deletes the object (through its virtual destructor where it has one) and clears the pointer.
template <class T>
inline void SAFE_DELETE(T*& p)
{
	if (p)
	{
		delete p;
		p = nullptr;
	}
}

//! Deletes the array and clears the pointer.
template <class T>
inline void SAFE_DELETE_ARRAY(T*& p)
{
	if (p)
	{
		delete[] p;
		p = nullptr;
	}
}

//! Drops one reference of an engine object and clears the pointer.
template <class T>
inline void SAFE_DROP(T*& p)
{
	if (p)
	{
		p->drop();
		p = nullptr;
	}
}
