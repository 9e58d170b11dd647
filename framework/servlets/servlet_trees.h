#pragma once

#include <mutex>

#include "framework/servlets/servlet.h"

// The owner of one tree. The message handler's thread resolves paths too, hence the lock; the leaves that it looks for
// must not be lazy.
class ServletTree {
public:
    void LoadSrvlets(void* library, TiXmlElement* root) {
        const std::scoped_lock lock(m_mutex);
        m_root.LoadSrvlets(library, root);
    }

    void UnLoadSrvlets() {
        const std::scoped_lock lock(m_mutex);
        m_root.UnloadSrvlets();
    }

    HttpServlet* GetSrvlet(std::string path) {
        const std::scoped_lock lock(m_mutex);
        return m_root.Dispatch(path);
    }

private:
    std::mutex m_mutex;
    CServletBase m_root;
};

class CViewController : public ServletTree {
public:
    static CViewController* GetInstance();
};

class CModelController : public ServletTree {
public:
    static CModelController* GetInstance();
};

// The model at `path`, when there is one and it is a `Role`.
template <class Role>
Role* FindModel(std::string_view path) {
    return dynamic_cast<Role*>(CModelController::GetInstance()->GetSrvlet(std::string(path)));
}
