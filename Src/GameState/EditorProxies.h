#pragma once

// The level editor's view of an editable object: a proxy lists the object's properties by name
// and attribute type, reads each as a list of strings and writes it from a string, so one
// properties window serves triggers, ground polygons, walkable lines and actors.
//
// A name beginning with "$" is a choice: its value lists every choice with "*" before the current
// one. A name beginning with "!" is shown without it and cannot be edited.

#include "IReferenceCounted.h"

#include <irrlicht/position2d.h>
#include <irrlicht/rect.h>
#include <irrlicht/vector3d.h>

#include <string>
#include <vector>

class CActor;
class CTrigger;

//! Attribute types of the properties (the engine's numbering).
enum EditorAttributeType
{
	EAT_INT = 0,
	EAT_FLOAT = 1,
	EAT_STRING = 2,
	EAT_BOOL = 3,
	EAT_POSITION2D = 8,
	EAT_RECT = 10
};

struct Property
{
	std::wstring name;
	int type;
	bool isCustom;   //!< from the proxy's attribute set (the "custom" tab)
	bool isStandard; //!< the "standard" tab
	Property(const std::wstring& n, int t, bool custom, bool standard) : name(n), type(t), isCustom(custom), isStandard(standard) {}
};

//! One attribute of a proxy's set: the custom properties with their values when it was made.
struct ProxyAttribute
{
	std::wstring name;
	int type;
	int value; // integers and booleans; positions use value and value2
	int value2;
};

class ObjectProxy : public irr::IReferenceCounted
{
public:
	enum Kind
	{
		KIND_TRIGGER = 0,
		KIND_PHY_BOX = 1,
		KIND_PHY_LINE = 2,
		KIND_ACTOR = 3,
		KIND_BONUS = 4
	};
	explicit ObjectProxy(int kind) : m_kind(kind) {}

	//! Never empty: an unknown name reads as one empty string.
	virtual std::vector<std::wstring> GetStringProp(const std::wstring& name) const;
	//! index: the chosen row of a choice, else 0. Unknown names change nothing.
	virtual bool SetStringProp(const std::wstring& name, const std::wstring& value, int index);
	virtual irr::core::vector3df GetPosition() const { return irr::core::vector3df(); }
	virtual void SetPosition(const irr::core::vector3df&) {}
	virtual bool GetBoolProp(const std::wstring&) const { return false; }

	int m_kind;
	std::vector<ProxyAttribute> m_attributes;

protected:
	void AddAttribute(const std::wstring& name, int type, int value, int value2 = 0);
	ProxyAttribute* FindAttribute(const std::wstring& name);
};

class TriggerObjectProxy : public ObjectProxy
{
public:
	TriggerObjectProxy() : ObjectProxy(KIND_TRIGGER), m_trigger(nullptr) {}
	void SetTrigger(CTrigger* trigger);
	std::vector<std::wstring> GetStringProp(const std::wstring& name) const override;
	bool SetStringProp(const std::wstring& name, const std::wstring& value, int index) override;
	irr::core::vector3df GetPosition() const override;
	void SetPosition(const irr::core::vector3df& p) override;
	bool GetBoolProp(const std::wstring& name) const override;
	static std::vector<std::wstring> GetStringType();
	CTrigger* m_trigger;
};

class PhyBoxObjectProxy : public ObjectProxy
{
public:
	PhyBoxObjectProxy() : ObjectProxy(KIND_PHY_BOX) {}
	void SetPhyBox();
	std::vector<std::wstring> GetStringProp(const std::wstring& name) const override;
	bool SetStringProp(const std::wstring& name, const std::wstring& value, int index) override;
	irr::core::vector3df GetPosition() const override;
};

class PhyLineObjectProxy : public ObjectProxy
{
public:
	PhyLineObjectProxy() : ObjectProxy(KIND_PHY_LINE) {}
	std::vector<std::wstring> GetStringProp(const std::wstring& name) const override;
	bool SetStringProp(const std::wstring& name, const std::wstring& value, int index) override;
	irr::core::vector3df GetPosition() const override;
};

class ActorObjectProxy : public ObjectProxy
{
public:
	ActorObjectProxy() : ObjectProxy(KIND_ACTOR), m_actor(nullptr) {}
	void SetMyAttributes(CActor* actor);
	std::vector<std::wstring> GetStringProp(const std::wstring& name) const override;
	bool SetStringProp(const std::wstring& name, const std::wstring& value, int index) override;
	irr::core::vector3df GetPosition() const override;
	bool GetBoolProp(const std::wstring& name) const override;
	CActor* m_actor;
};

namespace BonusObjectProxy
{
std::vector<std::wstring> GetStringType();
}

//! The proxy's standard properties, then one custom property per attribute.
void getObjectProperties(std::vector<Property>& out, const ObjectProxy* proxy);
std::vector<Property> getSelectionProperties(const ObjectProxy* proxy);

std::wstring point2DToString(const irr::core::position2d<int>* p);
std::wstring rectToString(const irr::core::rect<int>* r);
irr::core::position2d<int> stringToPoint2D(const std::wstring& s);
irr::core::rect<int> stringToRect(const std::wstring& s);
//! 0 for text without a number.
int stringToInt(const std::wstring& s);
//! The actor class id of a name of the New window's list; -1 for others.
int stringToActorClassID(const std::wstring& name);
//! The New window's actor names, in order.
const std::vector<std::wstring>& ActorCombinList();
