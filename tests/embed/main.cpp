// Builds the parameter table from the library, as a program that embeds it
// would, and fails unless the table is whole.
#include "model/ObjProgramClass.h"

int main()
{
    const ObjProgramClass model;
    return model.hostCount > 0 && model.hostToParam.size() == model.hostCount ? 0 : 1;
}
