// The kernels run on the CPU with the shader's own inputs and outputs. The grid kernel only
// narrows down which pairs it looks at: it visits each agent's candidates in ascending index
// order and does the same float arithmetic as the pair kernel.
#include "scene_components/effects/FlockCompute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lh {

using engine::Vector3;

namespace {

struct Sums {
    Vector3 heading{0.f, 0.f, 0.f};
    Vector3 centre{0.f, 0.f, 0.f};
    Vector3 separation{0.f, 0.f, 0.f};
    int32_t count = 0;
};

inline float SquaredLength(const Vector3& o) { return o.x * o.x + o.y * o.y + o.z * o.z; }

// An agent at the very same place gives no separation: there is no direction to go away along.
inline void AddNeighbour(const FlockAgentData& self, const FlockAgentData& other, float view2, float separation2,
                         Sums& sums) {
    const Vector3 o = other.position - self.position;
    const float s = SquaredLength(o);
    if (s < view2) {
        sums.count += 1;
        sums.heading += other.direction;
        sums.centre += other.position;
    }
    if (s < separation2 && s > 0.f) sums.separation -= o / s;
}

inline void Store(FlockAgentData& agent, const Sums& sums) {
    agent.flockHeading = sums.heading;
    agent.flockCentre = sums.centre;
    agent.separationHeading = sums.separation;
    agent.flockmateCount = sums.count;
}

void GatherOnePairwise(std::span<const FlockAgentData> in, size_t i, float view2, float separation2,
                       FlockAgentData& out) {
    Sums sums;
    for (size_t j = 0; j < in.size(); ++j)
        if (j != i) AddNeighbour(in[i], in[j], view2, separation2, sums);
    Store(out, sums);
}

inline bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The candidates are few and distinct: each one's place is the number of smaller ones, counted
// without branches (which the compiler vectorises), far cheaper than a comparison sort here.
// `scratch` has room for m values; the sorted ones end up in `values`.
void SortAscending(uint32_t* values, size_t m, uint32_t* scratch) {
    if (m < 2) return;
    if (m > 64) {
        std::sort(values, values + m);
        return;
    }
    for (size_t a = 0; a < m; ++a) {
        const uint32_t v = values[a];
        uint32_t rank = 0;
        for (size_t b = 0; b < m; ++b) rank += values[b] < v ? 1u : 0u;
        scratch[rank] = v;
    }
    std::copy(scratch, scratch + m, values);
}

// Agents bucketed in cells at least as wide as the larger radius: every pair closer than that
// lies in the same or a touching cell. Agents off the finite range can be nobody's neighbour.
class NeighbourGrid {
public:
    // Rebuilt from scratch for every dispatch; only the memory is kept.
    void Build(std::span<const FlockAgentData> agents, float reach2) {
        agents_ = agents;
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool any = false;
        for (const FlockAgentData& a : agents) {
            if (!Finite(a.position)) continue;
            const double p[3] = {a.position.x, a.position.y, a.position.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = any ? std::min(lo[k], p[k]) : p[k];
                hi[k] = any ? std::max(hi[k], p[k]) : p[k];
            }
            any = true;
        }
        // A little wider than the reach, against rounding in the float distances.
        cell_ = std::sqrt(static_cast<double>(reach2)) * 1.001;
        const double cap = std::max(64.0, 4.0 * static_cast<double>(agents.size()));
        double dims[3];
        for (;;) {
            double total = 1.0;
            for (int k = 0; k < 3; ++k) {
                dims[k] = std::floor((hi[k] - lo[k]) / cell_) + 1.0;
                total *= dims[k];
            }
            if (total <= cap) break;
            cell_ *= std::max(1.25, std::cbrt(total / cap));
        }
        for (int k = 0; k < 3; ++k) {
            lo_[k] = lo[k];
            dims_[k] = static_cast<int64_t>(dims[k]);
        }
        const size_t cells = static_cast<size_t>(dims_[0] * dims_[1] * dims_[2]);
        cellOf_.assign(agents.size(), -1);
        coords_.resize(agents.size());
        start_.assign(cells + 1, 0);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (!Finite(agents[i].position)) continue;
            int64_t c[3];
            CellCoords(agents[i].position, c);
            for (int k = 0; k < 3; ++k) coords_[i][static_cast<size_t>(k)] = c[k];
            cellOf_[i] = static_cast<int64_t>(Index(c));
            ++start_[static_cast<size_t>(cellOf_[i]) + 1];
        }
        for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
        members_.resize(start_[cells]);
        positions_.resize(start_[cells]);
        fill_.assign(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < agents.size(); ++i) { // ascending, so each cell lists its agents in order
            if (cellOf_[i] < 0) continue;
            const uint32_t slot = fill_[static_cast<size_t>(cellOf_[i])]++;
            members_[slot] = static_cast<uint32_t>(i);
            positions_[slot] = agents[i].position; // cell by cell, so the distance pass reads memory in order
        }
    }

    // The indices j != i in the touching cells with |pos j - pos i|^2 < reach2, ascending, in `out`;
    // returns how many. `out` and the working room `scratch` each hold every agent.
    size_t Candidates(size_t i, float reach2, uint32_t* out, uint32_t* scratch) const {
        if (cellOf_[i] < 0) return 0;
        const Vector3 self = agents_[i].position;
        const uint32_t own = static_cast<uint32_t>(i);
        const Vector3* positions = positions_.data();
        const uint32_t* members = members_.data();
        const int64_t c[3] = {coords_[i][0], coords_[i][1], coords_[i][2]};
        const int64_t x0 = std::max<int64_t>(c[0] - 1, 0), x1 = std::min(c[0] + 1, dims_[0] - 1);
        size_t n = 0;
        for (int64_t z = std::max<int64_t>(c[2] - 1, 0); z <= std::min(c[2] + 1, dims_[2] - 1); ++z)
            for (int64_t y = std::max<int64_t>(c[1] - 1, 0); y <= std::min(c[1] + 1, dims_[1] - 1); ++y) {
                // The touching cells of one row follow each other, and so do their members.
                const int64_t first[3] = {x0, y, z}, last[3] = {x1, y, z};
                const uint32_t end = start_[Index(last) + 1];
                // Every member is written and only those in reach are kept: no branch to mispredict.
                for (uint32_t k = start_[Index(first)]; k < end; ++k) {
                    const float dx = positions[k].x - self.x, dy = positions[k].y - self.y,
                                dz = positions[k].z - self.z;
                    out[n] = members[k];
                    n += static_cast<size_t>((dx * dx + dy * dy + dz * dz < reach2) & (members[k] != own));
                }
            }
        SortAscending(out, n, scratch);
        return n;
    }

private:
    void CellCoords(const Vector3& p, int64_t c[3]) const {
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            c[k] = std::clamp(static_cast<int64_t>(std::floor((v[k] - lo_[k]) / cell_)), int64_t{0}, dims_[k] - 1);
    }
    size_t Index(const int64_t c[3]) const { return static_cast<size_t>((c[2] * dims_[1] + c[1]) * dims_[0] + c[0]); }

    std::span<const FlockAgentData> agents_;
    double cell_ = 1.0;
    double lo_[3] = {0, 0, 0};
    int64_t dims_[3] = {1, 1, 1};
    std::vector<int64_t> cellOf_;
    std::vector<std::array<int64_t, 3>> coords_;
    std::vector<uint32_t> start_;
    std::vector<uint32_t> members_;
    std::vector<uint32_t> fill_;
    std::vector<Vector3> positions_;
};

// Reads the buffer, runs `perAgent` on every thread below the agent count, writes the results.
template <class PerAgent> void RunOverAgents(const engine::ComputeDispatch& dispatch, PerAgent& perAgent) {
    engine::ComputeBuffer* buffer = dispatch.Buffer(FlockCompute::AgentsBuffer);
    if (!buffer) return;
    const int32_t count = std::clamp(dispatch.GetInt(FlockCompute::CountProperty), 0, buffer->count());
    std::vector<FlockAgentData>& agents = perAgent.records;
    agents.resize(static_cast<size_t>(count));
    if (count == 0 || !buffer->GetData(agents)) return;
    // The sums go straight into the records: the kernel reads only positions and directions.
    perAgent.Prepare(std::span<const FlockAgentData>(agents), dispatch);
    dispatch.ForEachThread([&](engine::ComputeThreadId id) {
        if (id.x >= static_cast<uint32_t>(count)) return;
        perAgent.Gather(id.x, agents[id.x]);
    });
    buffer->SetData(agents);
}

struct Radii {
    float view2, separation2, reach2;
    explicit Radii(const engine::ComputeDispatch& d) {
        const float view = d.GetFloat(FlockCompute::ViewRadiusProperty);
        const float separation = d.GetFloat(FlockCompute::SeparationRadiusProperty);
        view2 = view * view;
        separation2 = separation * separation;
        reach2 = std::max(view2, separation2);
    }
};

struct PairsPass {
    std::vector<FlockAgentData> records;
    std::span<const FlockAgentData> agents;
    float view2 = 0.f, separation2 = 0.f;
    void Prepare(std::span<const FlockAgentData> in, const engine::ComputeDispatch& d) {
        agents = in;
        const Radii r(d);
        view2 = r.view2;
        separation2 = r.separation2;
    }
    void Gather(size_t i, FlockAgentData& out) const { GatherOnePairwise(agents, i, view2, separation2, out); }
};

struct GridPass {
    std::vector<FlockAgentData> records;
    std::span<const FlockAgentData> agents;
    float view2 = 0.f, separation2 = 0.f, reach2 = 0.f;
    NeighbourGrid grid;
    bool gridBuilt = false; // not when no radius can be met, or when every pair is in reach
    std::vector<uint32_t> candidates, scratch;
    void Prepare(std::span<const FlockAgentData> in, const engine::ComputeDispatch& d) {
        agents = in;
        const Radii r(d);
        view2 = r.view2;
        separation2 = r.separation2;
        reach2 = r.reach2;
        gridBuilt = reach2 > 0.f && std::isfinite(reach2);
        if (!gridBuilt) return;
        grid.Build(in, reach2);
        candidates.resize(in.size());
        scratch.resize(in.size());
    }
    void Gather(size_t i, FlockAgentData& out) {
        if (!gridBuilt) {
            if (std::isinf(reach2)) GatherOnePairwise(agents, i, view2, separation2, out);
            else Store(out, Sums{});
            return;
        }
        const size_t m = grid.Candidates(i, reach2, candidates.data(), scratch.data());
        Sums sums;
        for (size_t k = 0; k < m; ++k) AddNeighbour(agents[i], agents[candidates[k]], view2, separation2, sums);
        Store(out, sums);
    }
};

} // namespace

void FlockCompute::RegisterKernels() {
    using engine::ComputeShader;
    // Each kernel keeps its working memory between dispatches (as a GPU keeps its allocations);
    // every dispatch fills it anew, so nothing of one run reaches the next.
    auto gridPass = std::make_shared<GridPass>();
    ComputeShader::RegisterKernel(ShaderName, ComputeShader::Kernel{std::string(GridKernel),
                                                                    {ThreadGroupSize, 1, 1},
                                                                    [gridPass](const engine::ComputeDispatch& d) {
                                                                        RunOverAgents(d, *gridPass);
                                                                    }});
    auto pairsPass = std::make_shared<PairsPass>();
    ComputeShader::RegisterKernel(ShaderName, ComputeShader::Kernel{std::string(PairsKernel),
                                                                    {ThreadGroupSize, 1, 1},
                                                                    [pairsPass](const engine::ComputeDispatch& d) {
                                                                        RunOverAgents(d, *pairsPass);
                                                                    }});
}

std::shared_ptr<engine::ComputeShader> FlockCompute::CreateShader() {
    RegisterKernels();
    return std::make_shared<engine::ComputeShader>(std::string(ShaderName));
}

} // namespace lh
