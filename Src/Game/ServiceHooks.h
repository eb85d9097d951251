#pragma once

// The game's answers to what its services and the catalogue ask of it: the services (Src/Common,
// Src/3D) and the catalogue (Src/IGP) know nothing of the game, so the game hands them these at
// start-up.

//! Hands the game's hooks to its services: to the sound manager, whether the player's own music
//! plays and what sound comes back after an audio interruption; to level background nodes, the
//! level that runs now; to the catalogue, the device's answers (InstallCatalogueHost). The
//! application does it when it is made; doing it again changes nothing.
void InstallServiceHooks();
//! Hands the catalogue the device's model, system version and country, its link opener
//! (DeviceServices.h) and the game clock.
void InstallCatalogueHost();
//! Takes the hooks back: the services see no game (the application does it when it goes).
void RemoveServiceHooks();
