#include "ObjProgramClass.h"

void ObjProgramClass::Set_HostPar() {}
