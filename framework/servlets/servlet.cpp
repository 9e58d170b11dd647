#include "framework/servlets/servlet.h"

#include <dlfcn.h>
#include <tinyxml.h>

#include "framework/http/pairs.h"
#include "platform/include/rl.h"

namespace {

bool IsTrue(const char* attribute) { return attribute != nullptr && std::string_view(attribute) == "true"; }

}  // namespace

HttpServlet* CServletBase::Dispatch(std::string& path) {
    std::string id;
    bool lastPair = false;
    if (path.empty()) {
        rl_log_info("set default servlet id");
        id = "1";
    } else {
        std::string_view rest = path;
        std::string name;
        fcgiCom::ParseRegularStr(rest, name, id);
        path.erase(0, path.size() - rest.size());
        lastPair = path.empty();
        if (lastPair) rl_log_debug("enter leaf servlet node");
    }

    if (const auto child = m_children.find(id); child != m_children.end()) return child->second->Dispatch(path);
    if (!lastPair) {
        rl_log_err("not possible enter this CServletBase::Dispatch");
        return nullptr;
    }

    rl_log_info("get servlet not in servlet container, lazy creator");
    const auto factory = m_factories.find(id);
    if (HttpServlet* made = factory != m_factories.end() ? factory->second() : nullptr) return Adopt(id, made);
    rl_log_info("get servlet lazy creator failed");
    return nullptr;
}

void CServletBase::LoadSrvlets(void* library, TiXmlElement* element) {
    if (element == nullptr) {
        rl_log_err("load servlet: sub element not exist");
        return;
    }
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* dispatcher = child->Attribute("dispatcher");
        const char* id = child->Attribute("id");
        if (dispatcher == nullptr || id == nullptr) {
            rl_log_err("srvlets dispatcher/id should not be empty in xml file!");
        } else if (m_children.contains(id) || m_factories.contains(id)) {
            continue;  // the first element of an id holds
        } else if (IsTrue(dispatcher)) {
            rl_log_debug("[id*]=%s, dispatcher srv create", id);
            Adopt(id, new CServletBase())->LoadSrvlets(library, child);
        } else {
            LoadLeaf(library, *child, id);
        }
    }
}

void CServletBase::LoadLeaf(void* library, const TiXmlElement& element, const char* id) {
    const char* name = element.Attribute("createfunction");
    if (name == nullptr) return;

    void* symbol = dlsym(library, name);
    if (const char* reason = dlerror()) {
        rl_log_err("load servlet: dll sym load failed! reason=%s", reason);
        return;
    }
    if (symbol == nullptr) {
        rl_log_info("load servlet: create function is null!");
        return;
    }

    const auto factory = reinterpret_cast<Factory>(symbol);
    if (!IsTrue(element.Attribute("lazy"))) {
        HttpServlet* leaf = factory();
        if (leaf == nullptr) {
            rl_log_info("load servlet: create srvlet object null!");
            return;
        }
        Adopt(id, leaf);
        rl_log_debug("id=%s pCreateFun pSrvlet addr %p, %p", id, symbol, static_cast<void*>(leaf));
    }
    m_factories.emplace(id, factory);
}

HttpServlet* CServletBase::Adopt(const std::string& id, HttpServlet* child) {
    m_children[id].reset(child);
    child->Init();
    return child;
}

void CServletBase::UnloadSrvlets() {
    while (!m_children.empty()) {
        m_children.begin()->second->UnloadSrvlets();
        m_children.erase(m_children.begin());
    }
    m_factories.clear();
}
