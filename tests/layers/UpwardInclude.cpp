// Compiled as a source of the game's core: the level state lives one floor up, so its header is
// not there to be found.
#include "GSLevel.h"

int main()
{
	return 0;
}
