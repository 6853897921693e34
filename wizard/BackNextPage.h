#pragma once
// The activation that the texture, race and save file pages share: the base
// activation, then Back and Next.

#include "PropertyPage.h"

class CBackNextPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;

    bool OnSetActive() override;
};
