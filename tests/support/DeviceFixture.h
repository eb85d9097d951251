#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameGlobals.h"
#include "GameValues.h"
#include "ProcessSingletons.h"
#include "Root.h"

#include "IFileSystem.h"
#include "IrrlichtDevice.h"
#include "SIrrCreationParameters.h"

//! A test with an engine device (no video driver) stored in Root, as the GL view sets it up. The
//! game's process-wide values are handed back as they were when the test ends, and the
//! singletons released.
class DeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mwtest::KeepGameValues(m_savedValues);
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		m_device = irr::createDeviceEx(params);
		ASSERT_NE(m_device, nullptr);
		Root::GetSingletonPtr()->m_device = m_device;
	}

	void TearDown() override
	{
		ReleaseAllSingleton();
		if (m_device)
			m_device->drop();
		m_savedValues.Restore();
	}

	//! Mounts a folder as an application folder of the device's file system.
	void Mount(const std::string& folder)
	{
		ASSERT_TRUE(m_device->getFileSystem()->addFolderFileArchive(folder.c_str(), true, true));
	}

	irr::IrrlichtDevice* m_device = nullptr;
	mwtest::SavedValues m_savedValues;
};
