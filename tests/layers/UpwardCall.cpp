// Linked as the core's link check: the core declares the call itself here, but what it names
// lives on the floor of the game states, which the core does not link.
#include "GSManager.h"

void RegisterGameStates();

int main()
{
	RegisterGameStates();
	return GSManager::IsStateAvailable(GSManager::GS_LOGO) ? 0 : 1;
}
