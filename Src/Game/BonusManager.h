#pragma once

// The level's pick-ups that are not actors: atoms, health, extra lives, gun ammunition and plasma
// shots. Two lists of the same record: the bonuses of the level's bonus file, and the bonuses the
// running level adds (enemies, bosses, the bonus actors of treasure boxes), whose holders keep the
// index AddDynamicBonus gave them. The manager draws both, gives a bonus to the hero whose body
// touches it, and lets the level editor move and delete file bonuses.
//
// The bonus file (XML):
//   <Bonuses>
//   	<Bonus>
//   		<CLASS_ID data="0" />
//   		<POSX data="300" />
//   		<POSY data="480" />
//   	</Bonus>
//   </Bonuses>
// The three elements of a bonus may come in any order; each value is a decimal integer. A class
// outside 0 to 8 or a value that is no number refuses the file.

#include <irrlicht/irrTypes.h>
#include <irrlicht/rect.h>

#include <string>
#include <vector>

class AnimObject2D;
class CWormBase;

namespace irr
{
namespace io
{
template <class char_type>
class IIrrXMLReader;
class IXMLWriter;
} // namespace io
} // namespace irr

//! One bonus: its kind, where it lies, and whether it is there.
struct stBonus
{
	int classId = 0;
	int x = 0;
	int y = 0;
	int state = 1; //!< 1 available (drawn, collectable), 0 hidden or taken

	bool operator==(const stBonus& o) const { return classId == o.classId && x == o.x && y == o.y; }
};

class BonusManager
{
public:
	//! The kinds (a bonus's class id).
	enum EBONUS_TYPE
	{
		BONUS_ATOM = 0,        //!< 40 hit points to come and an atom
		BONUS_FULL_HEALTH = 1, //!< the hit points up to the maximum
		BONUS_LIFE = 2,        //!< one life more
		BONUS_GUN = 3,         //!< the gun refilled from the pick-up
		BONUS_PLASMA = 4,      //!< one plasma shot more
		BONUS_NOTHING = 5,     //!< the pick-up effect only
		BONUS_DECOR_0 = 6,     //!< kinds 6 to 8 are shown but never taken
		BONUS_DECOR_1 = 7,
		BONUS_DECOR_2 = 8,
		BONUS_TYPE_NUM = 9
	};
	static constexpr const char* SPRITE_FILE = "data/2d/lv_common/bonus.bsprite";
	//! Bonuses farther than this beyond a screen's size from the camera centre are neither drawn
	//! nor taken.
	static constexpr int VIEW_MARGIN = 300;
	//! The editor's key: deletes the bonus under the pointer.
	static constexpr int KEY_DELETE = 0x800;

	//! Empty lists, no sprite objects.
	BonusManager();
	//! Release(), and the dynamic list is emptied.
	~BonusManager();

	//! Loads the nine sprite objects (each playing its kind's animation in a loop), takes every
	//! kind's pick-up box from its animation's first frame, leaves the editor. False when the
	//! sprite cannot be loaded.
	bool Init();
	//! Deletes the sprite objects and empties the file list.
	void Release();

	//! Appends to the file list; its index.
	int Add(const stBonus& bonus);
	//! Appends to the dynamic list; its index, which stays valid for the manager's life.
	int AddDynamicBonus(const stBonus& bonus);
	//! The index-th dynamic record, for its holder to move, show (state 1) or hide (state 0). An
	//! index the manager never gave answers a detached record that nothing reads.
	stBonus& GetDynamicBonus(int index);
	int GetDynamicBonusCount() const { return static_cast<int>(m_dynamicBonuses.size()); }
	//! Removes the index-th file bonus; an index outside the list is ignored.
	void Del(int index);
	//! The first file bonus equal in class, x and y; -1 when none.
	int Find(const stBonus& bonus) const;
	//! The first file bonus whose pick-up box holds the point; -1 when none.
	int Find(int x, int y) const;
	//! The kind's pick-up box moved to the bonus (empty for a class outside the table).
	irr::core::rect<irr::s32> GetColBoxInWorld(const stBonus& bonus) const;
	//! Gives the bonus to the hero: its effect, points and sound; then, except for kinds 6 to 8,
	//! the pick-up effect at its box's centre and the bonus is taken (state 0).
	void BonusAction(stBonus& bonus, CWormBase* hero, bool dynamic);
	//! Every bonus may be taken.
	bool CheckWormCanBonus(stBonus&) const { return true; }

	//! Advances the sprites, hands the bonuses the heroes touch to them, and runs the editor.
	void Update(float dt);
	//! The bonuses near the view, in the world pass.
	void Draw();
	//! A life or the level starts again: every file bonus is there again. Dynamic bonuses are
	//! hidden, not removed, so their holders' indices stay good.
	void Reset();

	const std::vector<stBonus>& GetBonuses() const { return m_bonuses; }
	std::vector<stBonus>& GetBonuses() { return m_bonuses; }

	//! Reads a bonus file into `out` (appending, in file order). False, with the reason, for a
	//! document that does not parse (an empty file included), a class outside 0 to 8, a value
	//! that is not a whole number of 32 bits, or a bonus without its three values.
	static bool ReadBonusFile(irr::io::IIrrXMLReader<wchar_t>* reader, std::vector<stBonus>& out, std::string* error);
	//! Reads the file at `path` (through the engine's file system) and adds its bonuses in file
	//! order; nothing is added when it is refused.
	bool LoadBonusFile(const char* path, std::string* error);
	//! Writes the file bonuses in list order, taken and hidden ones too; false on a write error.
	static bool WriteBonusFile(irr::io::IXMLWriter* writer, const std::vector<stBonus>& bonuses);

	//! Whether a class id names a kind.
	static bool IsValidClass(int classId) { return classId >= 0 && classId < BONUS_TYPE_NUM; }

	//! Per kind, the first frame's box of its animation, relative to the bonus position.
	static irr::core::rect<irr::s32> m_colBox[BONUS_TYPE_NUM];
	//! The animation of each kind.
	static const int m_animIds[BONUS_TYPE_NUM];

	int m_editMode;     //!< 0 idle, 1 dragging the selected bonus
	bool m_bEditing;    //!< the level editor edits bonuses
	int m_selected;     //!< the file bonus under the editor's pointer; -1 none

private:
	void TouchBonuses(std::vector<stBonus>& list, bool dynamic, CWormBase* hero,
		const irr::core::rect<irr::s32>& box, float cx, float cy);
	void UpdateEditing();
	void DrawList(std::vector<stBonus>& list, float cx, float cy);

	std::vector<stBonus> m_bonuses;
	std::vector<stBonus> m_dynamicBonuses;
	AnimObject2D* m_anims[BONUS_TYPE_NUM];
	stBonus m_detached; // answered for an index the manager never gave
};
