// Servlets stand in two trees, one of models and one of views. A page path such as "id=4&id=1" walks down a tree, one
// level for each pair.
#pragma once

#include <map>
#include <memory>
#include <string>

class TiXmlElement;

class HttpServlet {
public:
    // Called once, after the factory and before any request.
    virtual void Init() = 0;
    virtual void Destroy() = 0;
    // The leaf at `path`, or null. Consumes what it walks.
    virtual HttpServlet* Dispatch(std::string& path) = 0;
    virtual void LoadSrvlets(void* library, TiXmlElement* element) = 0;
    virtual void UnloadSrvlets() = 0;

protected:
    ~HttpServlet() = default;
};

// An inner node of a tree, and the base of the leaves.
class CServletBase : public HttpServlet {
public:
    explicit CServletBase(int pageNumber = 0) : m_pageNumber(pageNumber) {}
    CServletBase(const CServletBase&) = delete;
    virtual ~CServletBase() = default;

    void Init() override {}
    void Destroy() override { delete this; }
    HttpServlet* Dispatch(std::string& path) override;
    void LoadSrvlets(void* library, TiXmlElement* element) override;
    void UnloadSrvlets() override;

protected:
    int PageNumber() const { return m_pageNumber; }

private:
    using Factory = HttpServlet* (*)();
    struct Destroyer {
        void operator()(HttpServlet* servlet) const { servlet->Destroy(); }
    };

    void LoadLeaf(void* library, const TiXmlElement& element, const char* id);
    HttpServlet* Adopt(const std::string& id, HttpServlet* child);

    const int m_pageNumber;
    std::map<std::string, std::unique_ptr<HttpServlet, Destroyer>> m_children;
    std::map<std::string, Factory> m_factories;
};

// A model or a view: whatever is left of the path, it is the answer.
class CLeafServlet : public CServletBase {
public:
    using CServletBase::CServletBase;

    HttpServlet* Dispatch(std::string& /*path*/) final { return this; }
    void LoadSrvlets(void* /*library*/, TiXmlElement* /*element*/) final {}
    void UnloadSrvlets() final {}
};

// Exports the factory that the servlet files name. Use it outside any namespace.
#define EXPORT_SERVLET(factory, Servlet) \
    extern "C" HttpServlet* factory() { return new Servlet(); }  // NOLINT(bugprone-macro-parentheses)
