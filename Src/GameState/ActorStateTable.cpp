/*
 * Builds, on the first request, one sorted table that ties class ids to the run-time type of an
 * actor class and of the states belonging to it, then hands out that same table on later requests.
 * Two small templates turn lists of class names into type pointers and reject a wrong class while
 * compiling. The table builder joins these lists into rows and sorts them, and a function-local
 * static keeps the result. A separate function turns such a type into readable text and needs no
 * table. The rows are written by hand and only name types: no actor is made and no state entered
 * here.
 */
#include "ActorStateTable.h"

#include "BulletShell.h"
#include "CArmor.h"
#include "CBalloon.h"
#include "CBeauty.h"
#include "CBigMouse.h"
#include "CBlueDoor.h"
#include "CBombCapacitor.h"
#include "CBombCat.h"
#include "CBottleMonkey.h"
#include "CBungeeWorm.h"
#include "CCentipede.h"
#include "CCheckPoint.h"
#include "CChunkManager.h"
#include "CConveyBelt.h"
#include "CDog.h"
#include "CDuzi.h"
#include "CDuziDoor.h"
#include "CDvdTower.h"
#include "CEggCock.h"
#include "CElectBee.h"
#include "CElectFan.h"
#include "CElectProps.h"
#include "CEndingProps.h"
#include "CExudant.h"
#include "CEyeWindow.h"
#include "CFan.h"
#include "CFireActor.h"
#include "CFireCat.h"
#include "CFireCatPillar.h"
#include "CFlyChicken.h"
#include "CFlyWorm.h"
#include "CGarbageTruckBoss.h"
#include "CGate.h"
#include "CGemTransfer.h"
#include "CGreenOrganWorm.h"
#include "CHercules.h"
#include "CHoneycomb.h"
#include "CIronFish.h"
#include "CJumpBrain.h"
#include "CLabIronCage.h"
#include "CLaserCamera.h"
#include "CLauncher.h"
#include "CLevinBall.h"
#include "CLongTongue.h"
#include "CLucencyWall.h"
#include "CMachine.h"
#include "CMaggot.h"
#include "CMaggotPlatform.h"
#include "CMeteor.h"
#include "CMoveHook.h"
#include "COfficeWork.h"
#include "COrganBoss.h"
#include "CPlant.h"
#include "CPumpMonkey.h"
#include "CQueen.h"
#include "CQueenPlatform.h"
#include "CRaven.h"
#include "CRefrigerator.h"
#include "CRollUpFan.h"
#include "CRoller.h"
#include "CSeesaw.h"
#include "CShadow.h"
#include "CShitBall.h"
#include "CSnowMan.h"
#include "CSpaceBackdrop.h"
#include "CSpaceObject.h"
#include "CSpaceZazUded.h"
#include "CSpider.h"
#include "CSquirrel.h"
#include "CStairSwitch.h"
#include "CSubmarine.h"
#include "CSwarm.h"
#include "CTower.h"
#include "CTransferBelt.h"
#include "CUfo.h"
#include "CUsbSnake.h"
#include "CVenom.h"
#include "CVolt.h"
#include "CVulnus.h"
#include "CWeirdMouth.h"
#include "CWheel.h"
#include "CWorm.h"
#include "CWormStates.h"
#include "CWormStatesSpecial.h"
#include "CZazuded.h"
#include "CZovFinal.h"
#include "CZovo.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace
{

// Pointers are stored because a std::type_info cannot be copied. The objects they point to live
// until the program ends, so no list owns or frees anything. Compare two entries through the
// objects (*a == *b), not by address: the language does not promise a single type_info object per
// type. The alias is the same type as the states and launched fields, so a list goes straight into
// a row.
typedef std::vector<const std::type_info*> Types;

// The type of each state, checked to be one.
template <class... S>
Types States()
{
	// The test needs the full definition of each class, so a forward declaration is not enough and
	// a new state's header has to be included above. One class in the list that does not derive
	// from CState stops the build. An empty list passes, since a conjunction of nothing is true.
	static_assert(std::conjunction<std::is_base_of<CState, S>...>::value, "every entry is a state");
	// typeid is applied to the type itself, so no state object is needed. The pack expands in the
	// order written and repeats are kept: States<CShadowInit, CShadowBite>() gives two pointers,
	// CShadowInit first.
	return Types{&typeid(S)...};
}

// The counterpart of States for the single actor class of a row. It gives one pointer, not a list,
// and checks against CActor, so a state put in the actor column by mistake does not compile.
template <class A>
const std::type_info* Actor()
{
	// As with the states, this needs the complete class. It proves only that the class is an
	// actor, not that the id in the same row belongs to it; that pairing has to be kept right by
	// hand.
	static_assert(std::is_base_of<CActor, A>::value, "an actor class");
	return &typeid(A);
}

// An alias makes no new type: typeid(Prop) is typeid(CActorInitState), so the name printed for
// these rows is that of CActorInitState and "Prop" never appears in it. It stands in both the own
// and the launched column of rows below.
typedef CActorInitState Prop; // the shared do-nothing state of mechanisms and props

// The platform hero's states, in every level kind he walks or falls in.
Types HeroStates()
{
	// Used by the row of class id 1 alone. The flying hero (CFlyWorm) and the bungee one (id 48)
	// are actor classes of their own, with their states in their own rows. Nothing derives this
	// list from the state code, so a state added to CWorm has to be added here as well, or the
	// table will not know it.
	return States<CWormStateInit, CWormStateWait, CWormStateSquat, CWormStateRun, CWormStateJump,
		CWormStateJumpAttack, CWormStateWhip, CWormStateShoot, CWormStateHurt, CWormStateSlide, CWormStateHang,
		CWormStateClimb, CWormStateSwing, CWormStateStandOnVehicle, CWormStateBlown, CWormStateBlownShoot,
		CWormStateBlownWhip, CWormStateBindHurt, CWormStateSpin, CWormStateTransfer, CWormStateExit, CWormStateDead,
		CZovFallStateFly, CZovFallStateShoot, CZovFallStateWhip>();
}

// Shared by five rows: the rock, bubble, speed ball and shield ids, which name CSpaceObject, and
// the ring id, which names CSpaceRing. Each call builds a fresh list, so the rows hold separate
// copies, while an edit here changes all five.
Types SpaceObjectStates()
{
	return States<CSpaceObjectStateInit, CSpaceObjectStateFly, CSpaceObjectStateCollide>();
}

// Runs once, as the initialiser of the static in ActorStateClasses; calling it again would build a
// second, separate table.
std::vector<ActorStateClass> MakeTable()
{
	// The columns follow the field order of ActorStateClass: id, actor, own states, launched
	// states, launching ids. Both state columns have the same type, so swapping them compiles
	// without a complaint. {} means an empty list: row 27 has no own states but one launched, and
	// row 31 has neither. The last column holds class ids, not types: CVenom's {103} points at the
	// CSpider row. A class may stand under several ids, as CQueenPlatform does, and a state in
	// several rows, as CFireStateBall does in 28 and 49.
	std::vector<ActorStateClass> table = {
		{1, Actor<CWorm>(), HeroStates(), States<ShellFlightState>(), {}},
		{13, Actor<CDog>(), States<CDogInit, CDogWaiting, CDogRunning, CDogHopping, CDogBiting, CDogHurt, CDogToDie>(), {}, {}},
		{14, Actor<CRaven>(),
			States<CRavenStateInit, CRavenStateNormal, CRavenStatePrepareSwoopDown, CRavenStateSwoopDown, CRavenStatePeck,
				CRavenStateFlyAway, CRavenStateHurt, CRavenStateDead>(),
			{}, {}},
		{CSpaceObject::CLASS_ROCK, Actor<CSpaceObject>(), SpaceObjectStates(), {}, {}},
		{CSpaceObject::CLASS_BUBBLE, Actor<CSpaceObject>(), SpaceObjectStates(), {}, {}},
		{CSpaceObject::CLASS_SPEED_BALL, Actor<CSpaceObject>(), SpaceObjectStates(), {}, {}},
		{CSpaceObject::CLASS_SHIELD, Actor<CSpaceObject>(), SpaceObjectStates(), {}, {}},
		{22, Actor<CSpaceZazUded>(),
			States<CSpaceZazUdedStateFlyInit, CSpaceZazUdedStateFlyNormal, CSpaceZazUdedStateFlyCollide>(), {}, {}},
		{CSpaceObject::CLASS_RING, Actor<CSpaceRing>(), SpaceObjectStates(), {}, {}},
		{24, Actor<CGarbageTruckBoss>(),
			States<CGarbageTruckManIdle, CGarbageTruckManStamp, CGarbageTruckJump, CGarbageTruckRun, CGarbageTruckManShake,
				CGarbageTruckDie>(),
			States<CGarbageTrumpState, CGarbageStithyState>(), {}},
		{25, Actor<CChunkManager>(),
			States<CChunkStateInit, CChunkStateShoot, CChunkStatePush, CChunkStateBoxOrGun, CChunkStateDie>(), States<Prop>(),
			{}},
		{26, Actor<CZazuded>(), States<CZazudedInit, CZazudedAiming, CZazudedShoot, CZazudedStun, CZazudedFlee>(), {}, {}},
		{27, Actor<CConveyBelt>(), {}, States<CConveyStuffInitState>(), {}},
		{28, Actor<CFireCat>(),
			States<CFireCatAiming, CFireCatShooting, CFireCatEscape, CFireCatSneaking, CFireCatThrowItself, CFireCatBite,
				CFireCatBounce, CFireCatGotoHeaven>(),
			States<CFireStateBall, CFireStateInit, CFireStateRoll, CFireStateBurn>(), {}},
		{CFlyWorm::CLASS_NUMBER, Actor<CFlyWorm>(),
			States<CWormStateFlyInit, CWormStateFlyNormal, CWormStateFlyCollide, CWormStateFlyInvincible, CWormStateFlyWin,
				CWormStateFlyLose, CWormStateFlyDie>(),
			{}, {}},
		{30, Actor<CSnowMan>(), States<CSnowManStand, CSnowManFire, CSnowManHide, CSnowManDie>(),
			States<CSnowmanFireballState>(), {}},
		{31, Actor<CSpaceCloud>(), {}, {}, {}},
		{32, Actor<CBalloon>(), States<CBalloonFloating, CBalloonDead>(), {}, {}},
		{33, Actor<CHercules>(),
			States<CHerculesStateInit, CHerculesStatePatrol, CHerculesStateDefend, CHerculesStatePunch, CHerculesStateDead>(),
			{}, {}},
		{CSpaceObjectManager::CLASS_NUMBER, Actor<CSpaceObjectManager>(), {}, {}, {}},
		{35, Actor<CShadow>(), States<CShadowInit, CShadowBite>(), {}, {}},
		{36, Actor<CSquirrel>(), States<CSquirrelWait, CSquirrelAttack, CSquirrelHurt, CSquirrelDead>(), {}, {}},
		{37, Actor<CBigMouse>(), States<CBigMouseStateInit, CBigMouseStateWait, CBigMouseStateMove>(), {}, {}},
		{38, Actor<COfficeWork>(), States<COfficeWorkStateInit, COfficeWorkStateShoot, COfficeWorkStateHurt>(),
			States<Prop>(), {}},
		{39, Actor<CWheel>(), States<CWheelStateInit, CWheelStateWait, CWheelStateDrop>(), {}, {}},
		{41, Actor<CSpaceCloud2>(), {}, {}, {}},
		{42, Actor<CGate>(), States<CGateStateInit>(), {}, {}},
		{43, Actor<CGateControl>(), States<CGateControlStateInit>(), {}, {}},
		{44, Actor<CZovo>(), States<CZovoStateBungee, CZovoStateBungee2, CZovoStateBungee3>(), {}, {}},
		{45, Actor<CRefrigerator>(), States<CRefrigeratorStateInit, CRefrigeratorStateWait, CRefrigeratorStateFall>(), {},
			{}},
		{46, Actor<CSupercow>(), States<CSupercowStateInit, CSupercowStateWait, CSupercowStateLanuch>(), {}, {}},
		{47, Actor<CGemTransfer>(), States<CGemTransferInitState, CGemTransferState, CGemTransferRollMoveState>(), {},
			{}},
		{48, Actor<CBungeeWorm>(), States<CWormStateBungee>(), {}, {}},
		{49, Actor<CFireActor>(), States<CFireStateInit, CFireStateSleep, CFireStateRoll, CFireStateBurn, CFireStateBall>(),
			{}, {}},
		{50, Actor<CSubmarine>(),
			States<CSubmarineStateInit, CSubmarineStateWait, CSubmarineStateMove, CSubmarineStateDead>(), {}, {}},
		{51, Actor<CBombCat>(), {}, States<CBombInitState, CSinkerInitState>(), {}},
		{52, Actor<CWeirdMouth>(), States<CWeirdMouthStateRound1, CWeirdMouthStateRound2, CWeirdMouthStateRound3>(), {},
			{}},
		{53, Actor<CFireCatPillar>(), States<Prop>(), {}, {}},
		{54, Actor<CArmor>(), States<Prop>(), {}, {}},
		{56, Actor<CFireCatPlatform>(), States<Prop>(), {}, {}},
		{59, Actor<CValve>(), States<CValveStateInit, CValveStateWait, CValveStateCharge, CValveStateDead>(), {}, {}},
		{60, Actor<CGreenOrganWorm>(),
			States<CGreenOrganWormStateInit, CGreenOrganWormStateNormal, CGreenOrganWormStateOrganAttack,
				CGreenOrganWormStateDead>(),
			States<CAttachWormInitState, CAttachWormMoveState, CAttachWormJumpState, CAttachWormDeadState>(), {}},
		{62, Actor<CCentipede>(),
			States<CCentipedeStateWait, CCentipedeStateAttack, CCentipedeStateHurt, CCentipedeStateBack>(), States<Prop>(),
			{}},
		{63, Actor<CLongTongue>(),
			States<CLongTongueStateInit, CLongTongueStateOut, CLongTongueStateAttack_InOut, CLongTongueStateAttack_FlipX,
				CLongTongueStateJump, CLongTongueStateInGround, CLongTongueStateHurt>(),
			{}, {}},
		{64, Actor<CHoneycomb>(),
			States<CHoneycombStateInit, CHoneycombStateIdle, CHoneycombStateHatch, CHoneycombStateHurt,
				CHoneycombStateDead>(),
			{}, {}},
		{CSwarm::CLASS_ID_SWARM, Actor<CSwarm>(), States<CSwarmStateInit, CSwarmStateFly, CSwarmStateTurn, CSwarmStateDead>(),
			{}, {64, 70, 72}},
		{66, Actor<CSwitch>(), States<Prop>(), {}, {}},
		{67, Actor<CBlueDoor>(), States<Prop>(), {}, {}},
		{68, Actor<CMaggot>(), States<CMaggotStateInit, CMaggotStateIdle, CMaggotStateHurt, CMaggotStateDead>(), {}, {}},
		{69, Actor<CMaggotPlatform>(),
			States<CMaggotPlatformStateInit, CMaggotPlatformStateMove, CMaggotPlatformStateDead>(), {}, {}},
		{70, Actor<CVulnus>(), States<CVulnusStateInit, CVulnusStateIdle, CVulnusStateHatch, CVulnusStateDead>(), {}, {}},
		{CExudant::CLASS_ID_EXUDANT, Actor<CExudant>(), States<CExudantStateInit, CExudantStateFall, CExudantStateDead>(),
			{}, {68, 70, 72}},
		{72, Actor<CQueen>(),
			States<CQueenStateInit, CQueenStateIdle, CQueenStatePrepare, CQueenStateHatch, CQueenStateHurt,
				CQueenStateDead>(),
			{}, {}},
		{CQueenPlatform::CLASS_ID_QUEEN_PLATFORM, Actor<CQueenPlatform>(),
			States<CQueenPlatformStateInit, CQueenPlatformStateCircle>(), {}, {}},
		{74, Actor<CTransferBelt>(), {}, {}, {}},
		{75, Actor<CJumpBrain>(), States<Prop>(), {}, {}},
		{76, Actor<CLevinBall>(), States<Prop>(), {}, {}},
		{77, Actor<CEyeWindow>(), States<Prop>(), States<CFlyEyeState>(), {}},
		{78, Actor<CLabIronCage>(), States<Prop>(), {}, {}},
		{79, Actor<CVolt>(), States<Prop>(), {}, {}},
		{80, Actor<CDuzi>(),
			States<CDuziInit, CDuziMove, CDuziJump, CDuziGrovel, CDuziHang, CDuziChange, CDuziGrab, CDuziBye, CDuziBind>(),
			{}, {}},
		{81, Actor<CMoveHook>(), States<CMoveHookStateInit>(), {}, {}},
		{82, Actor<CStairSwitch>(), States<Prop>(), {}, {}},
		{83, Actor<CPumpMonkey>(), States<Prop>(), {}, {}},
		{84, Actor<CSeesaw>(), States<CSeesawStateInit, CSeesawStatePress, CSeesawStateSway>(), {}, {}},
		{85, Actor<CLauncher>(), States<Prop>(), States<CLauncherBallState>(), {}},
		{86, Actor<CIronFish>(), States<CIronFishFloating, CIronFishdDead>(), {}, {}},
		{87, Actor<CShitBall1>(), {}, States<Prop, CShitBallJump>(), {}},
		{88, Actor<CFan>(), States<Prop>(), {}, {}},
		{89, Actor<CTower>(), States<Prop>(), {}, {}},
		{CCheckPoint::CLASS_ID_CHECKPOINT, Actor<CCheckPoint>(), {}, {}, {}},
		{91, Actor<CShitBall2>(), {}, States<Prop, CShitBallScroll>(), {}},
		{92, Actor<COrganBoss>(),
			States<COrganBossShow, COrganBossSqueeze, COrganBossJump, COrganBossHurt, COrganBossDead>(), States<Prop>(), {}},
		{93, Actor<CBottleMonkey>(),
			States<CBottleMonkeyThrowState, CBottleMonkeyPursueState, CBottleMonkeyHurtState, CBottleMonkeyRunAwayState>(),
			States<CThrowBottleState>(), {}},
		{94, Actor<CDuziDoor>(), States<CDuziDoorInit>(), {}, {}},
		{95, Actor<CMachine>(), States<CMachineInit, CMachineDead>(), {}, {}},
		{96, Actor<CPlant>(), States<CPlantStateInit, CPlantStateAttack, CPlantStateHurt, CPlantStateBind>(), {}, {}},
		{97, Actor<CEggCock>(),
			States<CEggCockInitState, CEggCockWalkState, CEggCockAttackState, CEggCockLayState, CEggCockFlyState,
				CEggCockHurtState>(),
			States<CEggWeaponShotState, CEggWeaponMissileState>(), {}},
		{98, Actor<CFlyChicken>(), States<CFlyChickenInitState, CFlyChickenHurtState>(),
			States<CChickenBombInitState, CEggWeaponMissileState>(), {}},
		{99, Actor<CUfo>(), States<CUfoStateInit, CUfoStateAttack, CUfoStateDead>(), {}, {}},
		{100, Actor<CMeteor>(), States<CMeteorStateInit>(), States<Prop>(), {}},
		{101, Actor<CLucencyWall>(), {}, {}, {}},
		{102, Actor<CSlidePlatform>(), {}, {}, {}},
		{103, Actor<CSpider>(),
			States<CSpiderStateInit, CSpiderStateFall, CSpiderStateMove, CSpiderStateAttack, CSpiderStateDead>(), {}, {}},
		{CVenom::CLASS_ID_VENOM, Actor<CVenom>(), States<CVenomStateInit, CVenomStateFall, CVenomStateDead>(), {}, {103}},
		{108, Actor<CLaserCamera>(), States<CLaserCameraStateInit, CLaserCameraStateIdle, CLaserCameraStateAttack>(), {},
			{}},
		{110, Actor<CRoller>(), States<Prop>(), {}, {}},
		{112, Actor<CRollUpFan>(), {}, {}, {}},
		{113, Actor<CElectLightening>(), States<Prop>(), {}, {}},
		{115, Actor<CSoftwareDiskPlatform>(), {}, {}, {}},
		{116, Actor<CBombCapacitor>(), States<Prop>(), {}, {}},
		{117, Actor<CDvdTower>(), States<Prop>(), {}, {}},
		{118, Actor<CFishTank>(), States<Prop>(), {}, {}},
		{119, Actor<CElectSwitch>(), States<Prop>(), {}, {}},
		{120, Actor<CElectFan>(), States<Prop>(), {}, {}},
		{121, Actor<CDvdTowerManager>(), States<Prop>(), {}, {}},
		{122, Actor<CElectBee>(),
			States<CElectBeeStateIdle, CElectBeeStateChase, CElectBeeStateWait, CElectBeeStatePrepare,
				CElectBeeStateFlyDown, CElectBeeStateAttack, CElectBeeStateFlyUp, CElectBeeStateHurt, CElectBeeStateDead>(),
			States<Prop>(), {}},
		{123, Actor<CSpaceStar>(), {}, {}, {}},
		{134, Actor<CSpaceCloud3>(), {}, {}, {}},
		{139, Actor<CUsbSnake>(), States<CUsbSnakeInit, CUsbSnakeWait, CUsbSnakeFall_Group, CUsbSnakeDead>(),
			States<CUsbSnakeFall, CUsbSnakeMove, CUsbSnakeWrap, CUsbSnakeLeave>(), {}},
		{CQueenPlatform::CLASS_ID_DISK, Actor<CQueenPlatform>(), States<CQueenPlatformStateInit, CQueenPlatformStateCircle>(),
			{}, {}},
		{CBeauty::CLASS_ID_BEAUTY, Actor<CBeauty>(),
			States<CBeautyStateWait, CBeautyStateKiss, CBeautyStateHurt, CBeautyStateFallDown>(), States<Prop>(), {}},
		{CZovFinal::CLASS_ID_ZOV_FINAL, Actor<CZovFinal>(),
			States<CZovFinalStateRun, CZovFinalStateMeet, CZovFinalStateReturn, CZovFinalStateSteal>(), {}, {}},
		{CLava::CLASS_ID_LAVA, Actor<CLava>(), {}, {}, {}},
		{CArrowRoad::CLASS_ID_ARROW_ROAD, Actor<CArrowRoad>(), {}, {}, {}},
		{CRock::CLASS_ID_ROCK, Actor<CRock>(), States<CRockStateWait, CRockStateFall>(), {}, {}},
	};
	// Some ids are constants of their classes, so the written order alone does not guarantee
	// rising ids; the sort does, and a new row may be put anywhere. The comparison must stay a
	// strict "less than", as the sort requires. Nothing rejects a repeated id: both rows would
	// stay, side by side in the order written. Ids have gaps (1 is followed by 13 among the
	// literals), so a row's position is not its class id and a lookup has to search.
	std::stable_sort(table.begin(), table.end(),
		[](const ActorStateClass& a, const ActorStateClass& b) { return a.classId < b.classId; });
	return table;
}

} // namespace

// The caller gets a reference to the one shared table, not a copy. It is const and does not change
// after it is built, so pointers to its rows stay good until the statics are destroyed at exit.
const std::vector<ActorStateClass>& ActorStateClasses()
{
	// Built when control first passes here, so a run that never asks for the table does not pay
	// for it, and a caller in another file's static initialiser still finds it complete. The
	// language makes this first initialisation safe between threads: a second caller waits until
	// it is done.
	static const std::vector<ActorStateClass> table = MakeTable();
	return table;
}

// type.name() gives the compiler's encoded form under this ABI, for example "8CDogInit", where 8
// is the length of the name; demangling turns it into "CDogInit". The text is worked out anew on
// each call and returned as a string of its own.
std::string ActorStateTypeName(const std::type_info& type)
{
	// Set by the call below: 0 on success, a negative value when memory runs out or the name
	// cannot be decoded.
	int status = 0;
	// With no buffer passed in, the demangler allocates one with malloc, so it has to go back
	// through std::free and not delete. The smart pointer does that on every way out, even when
	// building the string below throws, and skips the call when the result is null.
	std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
	// Where demangling fails, the encoded name is returned, so the caller still gets text that
	// tells the types apart. The characters are copied into the string before the buffer is freed
	// at the end of the function.
	return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
