#pragma once

// Fixtures shared by the scene suites: a null driver that records what the scene draws, a node
// that registers as told and records its render calls, a small mesh, and a scene (file system,
// driver and manager) made and released in the right order, and a vector comparison.

#include "CIrrFactory.h"
#include "CSceneManager.h"
#include "IFileSystem.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "ISceneNode.h"
#include "SMaterial.h"
#include "irrAlloc.h"

#include "VideoTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest
{

using namespace irr;
using namespace irr::scene;

//! Expects two vectors to agree component by component.
inline void expectNear(const core::vector3df& a, const core::vector3df& b, f32 tolerance = 1e-4f)
{
	EXPECT_NEAR(a.X, b.X, tolerance);
	EXPECT_NEAR(a.Y, b.Y, tolerance);
	EXPECT_NEAR(a.Z, b.Z, tolerance);
}

class SolidRenderer : public video::IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 0; }
};

class TransparentRenderer : public SolidRenderer
{
public:
	bool isTransparent() const override { return true; }
};

//! A null driver with the 27 built-in material types (13 to 16 transparent) that records
//! transforms, materials, mesh-buffer draws, options, lights and shadow fills.
class SceneDriver : public videotest::TestDriver
{
public:
	SceneDriver() : TestDriver(0, core::dimension2d<s32>(480, 320))
	{
		for (u32 i = 0; i < video::BUILT_IN_MATERIAL_TYPE_COUNT; ++i)
		{
			video::IMaterialRenderer* r = (i >= 13 && i <= 16) ? new (EMH_DEFAULT) TransparentRenderer()
															   : new (EMH_DEFAULT) SolidRenderer();
			addMaterialRenderer(r);
			r->drop();
		}
	}

	struct STransform
	{
		video::E_TRANSFORMATION_STATE State;
		core::matrix4 Matrix;
	};

	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
	{
		Transforms.push_back({state, mat});
	}
	void setMaterial(const video::SMaterial& material) override { Materials.push_back(material); }
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override
	{
		MeshDraws.push_back(mb);
		MeshDrawTypes.push_back(Materials.empty() ? -1 : s32(Materials.back().MaterialType));
	}
	void setOption(u32 option, bool enabled) override
	{
		OptionCalls.push_back({option, enabled});
		TestDriver::setOption(option, enabled);
	}
	u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
	void deleteAllDynamicLights() override
	{
		++LightResets;
		TestDriver::deleteAllDynamicLights();
	}
	void drawStencilShadow(bool clear, video::SColor a, video::SColor, video::SColor, video::SColor) override
	{
		ShadowFills.push_back({clear, a});
	}

	//! The last matrix set for a state; identity when none was set.
	core::matrix4 last(video::E_TRANSFORMATION_STATE state) const
	{
		for (auto it = Transforms.rbegin(); it != Transforms.rend(); ++it)
			if (it->State == state)
				return it->Matrix;
		return core::matrix4();
	}

	std::vector<STransform> Transforms;
	std::vector<video::SMaterial> Materials;
	std::vector<const scene::IMeshBuffer*> MeshDraws;
	std::vector<s32> MeshDrawTypes;
	std::vector<std::pair<u32, bool>> OptionCalls;
	std::vector<std::pair<bool, video::SColor>> ShadowFills;
	u32 MaxLights = 8;
	u32 LightResets = 0;
};

//! One render call seen by a recording node.
struct SRenderCall
{
	std::string Name;
	void* RenderData;
	E_SCENE_NODE_RENDER_PASS Pass;
	ISceneNode* Current;
	s32 CurrentLayer;
	ISceneNode* Next;
};

//! A node that registers the entries it is given and logs every render call into a shared log.
class RecordingNode : public ISceneNode
{
public:
	struct SEntry
	{
		E_SCENE_NODE_RENDER_PASS Pass;
		const video::SMaterial* Material;
		s32 Layer;
		void* RenderData;
		const core::vector3df* Position;
	};

	RecordingNode(const char* name, std::vector<SRenderCall>* log, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0))
		: ISceneNode(id, position), Log(log), Box(-1, -1, -1, 1, 1, 1)
	{
		setName(name);
	}

	~RecordingNode() override
	{
		if (Destroyed)
			*Destroyed = true;
	}

	//! Registers like the game's own nodes: automatic pass, no material, its own layer.
	RecordingNode& likeGameNode()
	{
		Entries.push_back({ESNRP_AUTOMATIC, 0, SCENE_NODE_OWN_LAYER, 0, 0});
		return *this;
	}
	RecordingNode& entry(E_SCENE_NODE_RENDER_PASS pass, const video::SMaterial* material = 0,
		s32 layer = SCENE_NODE_OWN_LAYER, void* renderData = 0, const core::vector3df* position = 0)
	{
		Entries.push_back({pass, material, layer, renderData, position});
		return *this;
	}

	void OnRegisterSceneNode() override
	{
		if (!IsVisible)
			return;
		++Registrations;
		for (const SEntry& e : Entries)
			SceneManager->registerNodeForRendering(this, e.Material, e.RenderData, e.Pass, e.Position, e.Layer);
		ISceneNode::OnRegisterSceneNode();
	}

	void render(void* renderData) override
	{
		s32 layer = -12345;
		ISceneNode* current = SceneManager->getCurrentRenderedNode(0, &layer);
		ISceneNode* next = SceneManager->getNextRenderedNode();
		if (Log)
			Log->push_back({getName(), renderData, SceneManager->getSceneNodeRenderPass(), current, layer, next});
		if (OnRender)
			OnRender(this);
	}

	void OnAnimate(u32 timeMs) override
	{
		AnimateTimes.push_back(timeMs);
		ISceneNode::OnAnimate(timeMs);
	}

	void OnUpdateTime(u32 timeMs) override
	{
		UpdateTimes.push_back(timeMs);
		ISceneNode::OnUpdateTime(timeMs);
	}

	s32 getRenderVertexCount(void*) override { return VertexCount; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	void onChangedSceneManager() override
	{
		if (ManagerChanges)
			ManagerChanges->push_back(getName());
	}
	ISceneNode* clone() override
	{
		if (!Cloneable)
			return 0;
		RecordingNode* copy = new (EMH_DEFAULT) RecordingNode(getName(), Log);
		copy->cloneMembers(this);
		copy->Entries = Entries;
		copy->Box = Box;
		copy->VertexCount = VertexCount;
		return copy;
	}

	std::vector<SRenderCall>* Log;
	std::vector<SEntry> Entries;
	core::aabbox3d<f32> Box;
	s32 VertexCount = -1;
	u32 Registrations = 0;
	std::vector<u32> AnimateTimes;
	std::vector<u32> UpdateTimes;
	std::vector<std::string>* ManagerChanges = 0;
	bool* Destroyed = 0;
	bool Cloneable = true;
	void (*OnRender)(RecordingNode*) = 0;
};

//! A mesh over given buffers (grabbed).
class TestMesh : public IMesh
{
public:
	~TestMesh() override
	{
		for (IMeshBuffer* mb : Buffers)
			if (mb)
				mb->drop();
	}
	void add(IMeshBuffer* mb)
	{
		if (mb)
			mb->grab();
		Buffers.push_back(mb);
	}
	u32 getMeshBufferCount() const override { return static_cast<u32>(Buffers.size()); }
	IMeshBuffer* getMeshBuffer(u32 nr) const override { return nr < Buffers.size() ? Buffers[nr] : 0; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	std::vector<IMeshBuffer*> Buffers;
	core::aabbox3df Box = core::aabbox3df(-2, -2, -2, 2, 2, 2);
};

//! A file system, a recording driver and a scene manager over them.
struct Scene
{
	Scene()
	{
		FileSystem = CIrrFactory::getInstance()->createFileSystem();
		Driver = new (EMH_DEFAULT) SceneDriver();
		Manager = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, 0);
	}
	~Scene()
	{
		Manager->drop();
		Driver->drop();
		FileSystem->drop();
	}
	Scene(const Scene&) = delete;
	Scene& operator=(const Scene&) = delete;

	//! A recording node attached under parent (the root when null), held only by its parent.
	RecordingNode* add(const char* name, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0))
	{
		RecordingNode* node = new (EMH_DEFAULT) RecordingNode(name, &Log, id, position);
		(parent ? parent : Manager->getRootSceneNode())->addChild(node);
		node->drop();
		return node;
	}

	//! The names of the nodes rendered, in order.
	std::vector<std::string> order() const
	{
		std::vector<std::string> names;
		for (const SRenderCall& c : Log)
			names.push_back(c.Name);
		return names;
	}

	io::IFileSystem* FileSystem;
	SceneDriver* Driver;
	CSceneManager* Manager;
	std::vector<SRenderCall> Log;
};

} // namespace scenetest
