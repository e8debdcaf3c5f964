#pragma once
// The pages of the word-entry sheet, one per word type. Each page moves the
// forms of an entry between its controls and the table's eight forms.

#include <vector>

#include "platform/ui/PropertyPage.h"
#include "wordforms/CVvData.h"

class CAutoVPage : public vesk::CPropertyPage {
public:
    struct Field {
        int id;
        int form;
        bool required;
    };
    CAutoVPage(unsigned templateId, char letter, std::vector<Field> fields);

    // Whether the page holds entries of this type letter.
    virtual bool Holds(char letter) const { return letter == letter_; }
    // Empties the edits (and sets the page's choices to their defaults).
    virtual void Clear();
    // Disabling a page clears it as well.
    void SetEnabled(bool on);
    virtual void Show(const vesk::CString& type, const CVvData::Forms& forms);
    // The entry as typed; false when a required field is empty.
    virtual bool Read(CVvData::Forms& forms, char& letter) const;

    vesk::BOOL OnKillActive() override { return TRUE; }

protected:
    char letter_;
    std::vector<Field> fields_;
};

// Verbs: seven forms and the auxiliary ("H" hebben, "Z" zijn) as form 7.
class CAutoVPropWw : public CAutoVPage {
public:
    CAutoVPropWw();
    vesk::BOOL OnInitDialog() override;
    void Clear() override;
    void Show(const vesk::CString& type, const CVvData::Forms& forms) override;
    bool Read(CVvData::Forms& forms, char& letter) const override;

private:
    void ChooseHebben(bool hebben);
};

// Personal pronouns: the pronoun and its person; singular 'p', plural 'P'.
class CAutoVPropPvnw : public CAutoVPage {
public:
    CAutoVPropPvnw();
    vesk::BOOL OnInitDialog() override;
    bool Holds(char letter) const override { return letter == 'p' || letter == 'P'; }
    void Clear() override;
    void Show(const vesk::CString& type, const CVvData::Forms& forms) override;
    bool Read(CVvData::Forms& forms, char& letter) const override;
};

class CAutoVPropZnw : public CAutoVPage {
public:
    CAutoVPropZnw();
};

class CAutoVPropBw : public CAutoVPage {
public:
    CAutoVPropBw();
};

class CAutoVPropDivers : public CAutoVPage {
public:
    CAutoVPropDivers();
};
