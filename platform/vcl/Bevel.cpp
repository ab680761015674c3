/*
 * Makes the separator from a standard Windows static with an etched style.
 */
#include "platform/vcl/Bevel.h"

namespace vcl {

TBevel::TBevel(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  width_ = 50;
  height_ = 2;
  CreateHandle("STATIC", SS_ETCHEDHORZ, 0);
}

}  // namespace vcl
