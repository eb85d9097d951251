#pragma once

namespace irr
{
namespace io
{
class IAttributes;
}
namespace scene
{
class ISceneNode;

//! Lets the owner of a scene keep data of its own beside each node of a scene file: the scene
//! manager asks it for a node's data when it writes a scene and hands the data back when it
//! reads one.
class ISceneUserDataSerializer
{
public:
	virtual ~ISceneUserDataSerializer() {}

	//! The "userData" list read back for a node (the list belongs to the manager).
	virtual void OnReadUserData(ISceneNode* forSceneNode, io::IAttributes* userData) = 0;

	//! The data to write for a node, or null for none; the manager drops the returned list.
	virtual io::IAttributes* createUserData(ISceneNode* forSceneNode) = 0;

	//! A node of the scene file was made and has read everything the file held for it.
	virtual void OnCreateNode(ISceneNode* /*node*/) {}
};

} // end namespace scene
} // end namespace irr
