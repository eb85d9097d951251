// The level summary: game state 8, the short celebration between a finished level and the next.
#pragma once

#include "GameState.h"
#include <memory>

class AnimObject2D;

//! The length of the "complete" picture after the last main level (ms).
extern float COMPLETE_SCREEN_TIME;

//! Shows "groovy" for five seconds (a tap replays it), then, after the last main level,
//! "complete" for four seconds, and starts the next level (the ending after the last). After a
//! level whose next level is not selectable it shows nothing and goes straight on.
class GSSummary : public GameState
{
public:
	enum SUMMARY_SUB_STATE
	{
		SUB_GROOVY = 2,
		SUB_COMPLETE = 3,
		SUB_LEAVE = 4
	};
	//! The length of the groovy picture (ms).
	static constexpr int GROOVY_TIME = 5000;

	GSSummary();
	~GSSummary() override;

	void Enter() override;
	void Exit() override;
	void Update() override;
	void Draw() const override;

	//! Sounds of the new sub-state; SUB_LEAVE changes to the level state at once, after which
	//! nothing of this state may be used (the caller returns).
	void SwitchSubState(SUMMARY_SUB_STATE s);

	SUMMARY_SUB_STATE m_subState;
	SUMMARY_SUB_STATE m_requestedSubState;
	std::unique_ptr<AnimObject2D> m_GroovyAnim;
	std::unique_ptr<AnimObject2D> m_completeAnim;
	bool m_bGameCompleted;
	float m_completeTime;
	int m_waitTime; // what is left of the groovy picture (ms)
};
