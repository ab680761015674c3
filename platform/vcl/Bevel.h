#pragma once
// TBevel: an etched line across the top of its bounds (a separator between
// rows of a dialog).
#include "platform/vcl/Controls.h"

namespace vcl {

class TBevel : public TWinControl {
 public:
  TBevel(TComponent* owner, TWinControl* parent);
};

}  // namespace vcl
