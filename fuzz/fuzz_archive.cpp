// Archives: counts, strings, objects by class name and collections read from
// whatever bytes a damaged file holds.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CByteArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CStringList.h"

namespace fuzz_archive_detail {

// A node of a loaded tree: text, numbers, names and child nodes by reference, so
// that a damaged image can name a node twice, name itself, name a node still
// loading, or stop in the middle of one. Nodes do not own their children; every
// node made is counted here and freed after each input, however the load ended.
// (The library's object lists hold their objects without owning them, so an
// image of lists inside lists that stops half way leaves objects no list frees:
// that is the caller's to free, which this harness cannot reach; loading only
// nodes keeps every object made within reach.)
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { Alive().insert(this); }
    ~CFuzzNode() override { Alive().erase(this); }

    void Serialize(CArchive& ar) override
    {
        ar >> m_text;
        m_numbers.Serialize(ar);
        m_names.Serialize(ar);
        DWORD_PTR nChildren = ar.ReadCount();
        ar.CheckCount(nChildren, sizeof(WORD));
        while (nChildren-- > 0)
            m_children.push_back(ar.ReadObject(RUNTIME_CLASS(CFuzzNode)));
    }

    static std::set<CFuzzNode*>& Alive()
    {
        static std::set<CFuzzNode*> alive;
        return alive;
    }

    static void FreeAll()
    {
        while (!Alive().empty())
            delete *Alive().begin();
    }

private:
    CString m_text;
    CDWordArray m_numbers;
    CStringList m_names;
    std::vector<CObject*> m_children;
};

IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

}  // namespace fuzz_archive_detail

using fuzz_archive_detail::CFuzzNode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    for (int form = 0; form < 3; ++form) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        try {
            if (form == 0) {
                CString text;
                ar >> text;
                ar.ReadCount();
                ar.ReadString(text);
            } else if (form == 1) {
                CStringArray strings;
                strings.Serialize(ar);
            } else {
                DWORD_PTR nNodes = ar.ReadCount();
                ar.CheckCount(nNodes, sizeof(WORD));
                while (nNodes-- > 0)
                    ar.ReadObject(RUNTIME_CLASS(CFuzzNode));
            }
        } catch (CException* e) {
            e->Delete();
        }
        CFuzzNode::FreeAll();
        file.Detach();
    }
    return 0;
}
