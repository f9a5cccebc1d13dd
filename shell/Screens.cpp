/*
 * Tells the runtime which screens exist. main calls this before run, and the names given to run
 * and switchTo belong to the classes listed here, so a new screen needs its own line.
 */
#include "Screens.h"

#include "forms/Runtime.h"
#include "readers/frmintro.h"
#include "readers/frmintro2.h"
#include "readers/frmintro3.h"
#include "readers/frmpreface.h"
#include "readers/frmtitre.h"
#include "shell/frmchoisir.h"
#include "shell/frmdepart.h"

namespace shell {

void registerScreens(forms::Runtime& runtime)
{
    runtime.registerScreen<frmdepart>();
    runtime.registerScreen<frmchoisir>();
    runtime.registerScreen<frmtitre>();
    runtime.registerScreen<frmpreface>();
    runtime.registerScreen<frmintro>();
    runtime.registerScreen<frmintro2>();
    runtime.registerScreen<frmintro3>();
}

} // namespace shell
