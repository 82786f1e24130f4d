#include "ObjProgramClass.h"

void ObjProgramClass::Set_Param() {}
void ObjProgramClass::Set_Param_B() {}
void ObjProgramClass::Set_Param_C() {}
void ObjProgramClass::Set_Param_D() {}
