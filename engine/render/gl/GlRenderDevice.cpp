/*
 * Executes DrawCommands with GL, keeping shaders, meshes and textures in maps from handles to GL
 * names. Create and update calls upload at once; drawing happens between BeginFrame, which clears
 * the picture and resets the state cache, and EndFrame, after which ReadPixels can copy the
 * result. Draw resolves the handles, clamps the range, lets ApplyState send only what changed,
 * sets uniforms and texture, then binds the vertex array and its instance data. A context must be
 * current from construction to destruction, and on the desktop gl::Load must have succeeded first.
 */
#include "engine/render/gl/GlRenderDevice.h"

#include "engine/core/Log.h"

#include "engine/render/gl/GlFunctions.h"

#include <algorithm>
#include <cstring>

namespace tessel
{
namespace
{
#ifndef __EMSCRIPTEN__
// What the driver says of the current context: "OpenGL ES ..." for an ES one.
bool IsEsContext()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null when it fails, for instance without a current context; that counts as
    // desktop GL.
    return version != nullptr && std::string_view(version).starts_with("OpenGL ES");
}
#endif

constexpr int MaxInstanceVec4s = 8;

// Indexed by the VertexLocation constants, so the order must match them. Shader bodies have to use
// these exact names to receive the mesh's data.
const char* const AttributeNames[] = {"aPosition", "aNormal", "aColor", "aTexCoord"};

std::string ReadInfoLog(GLuint object, bool bProgram)
{
    GLint length = 0;
    if (bProgram)
    {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    else
    {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length includes the closing zero, so 1 means an empty log just as 0 does.
    if (length <= 1)
    {
        return "(no info log)";
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (bProgram)
    {
        glGetProgramInfoLog(object, length, &written, text.data());
    }
    else
    {
        glGetShaderInfoLog(object, length, &written, text.data());
    }
    // `written` leaves out the closing zero: a length of 12 normally gives 11 characters. Trailing
    // newlines are then cut so that the text fits on the end of a log line.
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0'))
    {
        text.pop_back();
    }
    return text;
}

// A compiled stage, or 0 after logging why not.
GLuint CompileStage(GLenum stage, std::string_view preamble, std::string_view body, std::string_view shaderName)
{
    const GLuint shader = glCreateShader(stage);
    // The preamble is a separate first string because #version has to come before everything else
    // in the source. Lengths are passed explicitly since a string_view need not end in a zero.
    const GLchar* sources[] = {preamble.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(preamble.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, sources, lengths);
    glCompileShader(shader);
    GLint bCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &bCompiled);
    if (bCompiled != GL_TRUE)
    {
        Log::Error(std::string("shader '") + std::string(shaderName) + "': " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + ReadInfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLenum ToGl(PrimitiveType primitive) { return primitive == PrimitiveType::Lines ? GL_LINES : GL_TRIANGLES; }

void SetEnabled(GLenum capability, bool bEnabled)
{
    if (bEnabled)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}
} // namespace

GlRenderDevice::GlRenderDevice()
#ifdef __EMSCRIPTEN__
    : bEs(true)
#else
    : bEs(IsEsContext())
#endif
{
    // One buffer serves the instance data of every mesh; BindInstances refills it for each
    // instanced draw.
    glGenBuffers(1, &InstanceBuffer);
}

GlRenderDevice::~GlRenderDevice()
{
    for (auto& [handle, shader] : Shaders)
    {
        glDeleteProgram(shader.Program);
    }
    for (auto& [handle, mesh] : Meshes)
    {
        glDeleteVertexArrays(1, &mesh.VertexArray);
        glDeleteBuffers(1, &mesh.VertexBuffer);
        glDeleteBuffers(1, &mesh.IndexBuffer);
    }
    for (auto& [handle, texture] : Textures)
    {
        glDeleteTextures(1, &texture.Name);
    }
    glDeleteBuffers(1, &InstanceBuffer);
}

std::string_view GlRenderDevice::ShaderPreamble(bool bForEs)
{
    // The ES text adds a default float precision, which ES fragment shaders lack. Both end in a
    // newline so that the body starts on a line of its own.
    return bForEs ? std::string_view("#version 300 es\nprecision highp float;\n")
                  : std::string_view("#version 330 core\n");
}

GpuHandle GlRenderDevice::CreateShader(std::string_view name, std::string_view vertexBody,
                                       std::string_view fragmentBody)
{
    const std::string_view preamble = ShaderPreamble(bEs);
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, preamble, vertexBody, name);
    // The fragment stage is not tried after a vertex failure, so one broken shader logs one stage.
    const GLuint fragment = vertex ? CompileStage(GL_FRAGMENT_SHADER, preamble, fragmentBody, name) : 0;
    if (!vertex || !fragment)
    {
        // CompileStage has already deleted the stage that failed. When that was the vertex stage
        // this passes 0, which GL ignores.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations are fixed before linking because a link reads them and a later change would have
    // no effect until the next one. Fixed locations let any mesh be drawn with any shader; binding
    // a name the shader does not declare is harmless.
    for (int location = 0; location < VertexLocation::FirstInstance; ++location)
    {
        glBindAttribLocation(program, static_cast<GLuint>(location), AttributeNames[location]);
    }
    for (int i = 0; i < MaxInstanceVec4s; ++i)
    {
        const std::string instanceName = "aInstance" + std::to_string(i);
        glBindAttribLocation(program, static_cast<GLuint>(VertexLocation::FirstInstance + i), instanceName.c_str());
    }
    glLinkProgram(program);
    // Once linked, the program no longer needs its stages. Detaching them first lets the deletes
    // free them now rather than along with the program.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint bLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &bLinked);
    if (bLinked != GL_TRUE)
    {
        Log::Error("shader '" + std::string(name) + "': does not link: " + ReadInfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    // Shaders, meshes and textures draw their handles from the same counter, so a mesh handle
    // passed as a texture is not found instead of naming some other object.
    const GpuHandle handle = Next++;
    ShaderInfo& info = Shaders[handle];
    info.Program = program;
    info.Name = std::string(name);
    return handle;
}

GpuHandle GlRenderDevice::CreateMesh(const MeshData& data, bool bDynamic)
{
    MeshInfo mesh;
    mesh.bDynamic = bDynamic;
    glGenVertexArrays(1, &mesh.VertexArray);
    glGenBuffers(1, &mesh.VertexBuffer);
    glGenBuffers(1, &mesh.IndexBuffer);
    Upload(mesh, data);
    const GpuHandle handle = Next++;
    Meshes[handle] = mesh;
    return handle;
}

void GlRenderDevice::UpdateMesh(GpuHandle mesh, const MeshData& data)
{
    auto it = Meshes.find(mesh);
    if (it == Meshes.end())
    {
        Log::Error("render device: updating mesh " + std::to_string(mesh) + ", which does not exist");
        return;
    }
    Upload(it->second, data);
}

// Replaces both buffers and describes the vertex format again, for a new mesh as well as an
// update. Each vertex is interleaved, so the stride is the whole vertex and the offsets follow
// from which attributes are present.
void GlRenderDevice::Upload(MeshInfo& mesh, const MeshData& data)
{
    const GLenum usage = mesh.bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    mesh.Layout = data.Layout;
    mesh.Primitive = data.Primitive;
    mesh.VertexCount = static_cast<std::uint32_t>(data.VertexCount());
    mesh.IndexCount = static_cast<std::uint32_t>(data.Indices.size());

    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers made below.
    glBindVertexArray(mesh.VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(float)),
                 data.Vertices.empty() ? nullptr : data.Vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)),
                 data.Indices.empty() ? nullptr : data.Indices.data(), usage);

    const GLsizei stride = static_cast<GLsizei>(data.Layout.FloatsPerVertex() * sizeof(float));
    std::size_t offset = 0;
    // Must be called in the interleaving order, since each present attribute moves the offset on.
    // With normals and texture coordinates but no colour the stride is 32 bytes, the normal starts
    // at byte 12 and the texture coordinate at byte 24. An absent attribute is disabled, in case
    // an earlier upload had enabled it.
    const auto attribute = [&](int location, bool bPresent, int floats)
    {
        const GLuint index = static_cast<GLuint>(location);
        if (!bPresent)
        {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(floats);
    };
    attribute(VertexLocation::Position, true, 3);
    attribute(VertexLocation::Normal, data.Layout.bNormal, 3);
    attribute(VertexLocation::Color, data.Layout.bColor, 4);
    attribute(VertexLocation::TexCoord, data.Layout.bTexCoord, 2);
    // Unbinding keeps later index buffer bindings from changing this mesh.
    glBindVertexArray(0);
}

// Makes a texture without storage and leaves it bound; CreateCoverageTexture relies on that
// binding for its own parameters.
GpuHandle GlRenderDevice::NewTexture(bool bSmooth)
{
    TextureInfo texture;
    glGenTextures(1, &texture.Name);
    glBindTexture(GL_TEXTURE_2D, texture.Name);
    const GLint filter = bSmooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps. Only level 0 is ever uploaded, so without
    // this setting the texture would be incomplete and would not sample its pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GpuHandle handle = Next++;
    Textures[handle] = texture;
    return handle;
}

GpuHandle GlRenderDevice::CreateTexture(int width, int height, const std::uint8_t* rgba, bool bSmooth)
{
    const GpuHandle handle = NewTexture(bSmooth);
    Upload(handle, width, height, rgba, false);
    return handle;
}

void GlRenderDevice::UpdateTexture(GpuHandle texture, int width, int height, const std::uint8_t* rgba)
{
    Upload(texture, width, height, rgba, false);
}

#ifndef __EMSCRIPTEN__
// Keeps one byte a pixel instead of four and lets the sampler's swizzle supply the white. WebGL 2
// has no texture swizzle, so the browser build leaves this out and uses the base class's RGBA
// expansion.
GpuHandle GlRenderDevice::CreateCoverageTexture(int width, int height, const std::uint8_t* coverage, bool bSmooth)
{
    const GpuHandle handle = NewTexture(bSmooth);
    // Has to be set before Upload, which refuses pixels whose kind differs from the texture's.
    Textures[handle].bCoverage = true;
    // Sampled as white with the coverage as alpha, as the RGBA texture would be.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    Upload(handle, width, height, coverage, true);
    return handle;
}

void GlRenderDevice::UpdateCoverageTexture(GpuHandle texture, int width, int height, const std::uint8_t* coverage)
{
    Upload(texture, width, height, coverage, true);
}
#endif

// Serves both creation and update, for RGBA and coverage pixels alike. An unknown handle or the
// wrong kind of pixels is logged and leaves the texture unchanged.
void GlRenderDevice::Upload(GpuHandle texture, int width, int height, const std::uint8_t* pixels, bool bCoverage)
{
    auto it = Textures.find(texture);
    if (it == Textures.end())
    {
        Log::Error("render device: updating texture " + std::to_string(texture) + ", which does not exist");
        return;
    }
    if (it->second.bCoverage != bCoverage)
    {
        Log::Error("render device: texture " + std::to_string(texture) + " updated with pixels of another kind");
        return;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    glBindTexture(GL_TEXTURE_2D, it->second.Name);
    // Rows are tightly packed. With GL's default alignment of 4, a coverage row 5 pixels wide
    // would be read as 8 bytes and the image would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = bCoverage ? GL_RED : GL_RGBA;
    // An unchanged size reuses the storage. A new size, or null pixels, allocates it afresh; with
    // null the contents are undefined until the next update.
    if (width == it->second.Width && height == it->second.Height && pixels)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    else
    {
        const GLint internalFormat = bCoverage ? GL_R8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    }
    it->second.Width = width;
    it->second.Height = height;
}

void GlRenderDevice::DestroyShader(GpuHandle shader)
{
    auto it = Shaders.find(shader);
    if (it == Shaders.end())
    {
        return;
    }
    // GL keeps a deleted program alive while it is in use, and may later give its name to a new
    // one. The cache would then take the new program for the current one and skip glUseProgram, so
    // both are reset here.
    if (State.Program == it->second.Program)
    {
        glUseProgram(0);
        State.Program = 0;
    }
    glDeleteProgram(it->second.Program);
    Shaders.erase(it);
}

void GlRenderDevice::DestroyMesh(GpuHandle mesh)
{
    auto it = Meshes.find(mesh);
    if (it == Meshes.end())
    {
        return;
    }
    glDeleteVertexArrays(1, &it->second.VertexArray);
    glDeleteBuffers(1, &it->second.VertexBuffer);
    glDeleteBuffers(1, &it->second.IndexBuffer);
    Meshes.erase(it);
}

void GlRenderDevice::DestroyTexture(GpuHandle texture)
{
    auto it = Textures.find(texture);
    if (it == Textures.end())
    {
        return;
    }
    glDeleteTextures(1, &it->second.Name);
    Textures.erase(it);
}

void GlRenderDevice::BeginFrame(int width, int height, const glm::vec4& clearColor)
{
    Stats = FrameStats{};
    FrameWidth = std::max(width, 0);
    FrameHeight = std::max(height, 0);
    bFrameOpen = true;
    // Other code may have changed GL state between frames, so nothing remembered from the last
    // frame is relied on.
    State = StateCache{};
    glViewport(0, 0, FrameWidth, FrameHeight);
    // glClear obeys the scissor and the write masks. If the last draw had turned depth writes off,
    // the depth buffer would keep its old values without the glDepthMask below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    if (bEs)
    {
        glClearDepthf(1.0f);
    }
#ifndef __EMSCRIPTEN__
    else
    {
        glClearDepth(1.0); // glClearDepthf is not core before GL 4.1
    }
#endif
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Less-or-equal lets a later draw at exactly the same depth replace an earlier one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
}

int GlRenderDevice::UniformLocation(ShaderInfo& shader, const char* name)
{
    auto it = shader.Locations.find(std::string_view(name));
    if (it == shader.Locations.end())
    {
        // A missing uniform gives -1, which is cached as well, so each name is asked of the driver
        // once per shader.
        it = shader.Locations.emplace(name, glGetUniformLocation(shader.Program, name)).first;
    }
    return it->second;
}

// Compares the command with the cached state and calls GL only for differences. Code that changes
// one of these states elsewhere during a frame must update State too, or a needed call is skipped.
void GlRenderDevice::ApplyState(const DrawCommand& command, const ShaderInfo& shader)
{
    if (State.Program != shader.Program)
    {
        glUseProgram(shader.Program);
        State.Program = shader.Program;
    }
    const int blend = static_cast<int>(command.Blend);
    if (State.Blend != blend)
    {
        State.Blend = blend;
        switch (command.Blend)
        {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Colour is weighted by source alpha, but alpha itself uses GL_ONE so that coverage
            // adds up: 0.5 drawn over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where weighting it again
            // would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the colour scaled by its alpha and leaves the alpha of the target as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        }
    }
    if (State.DepthTest != int(command.bDepthTest))
    {
        State.DepthTest = int(command.bDepthTest);
        SetEnabled(GL_DEPTH_TEST, command.bDepthTest);
    }
    if (State.DepthWrite != int(command.bDepthWrite))
    {
        State.DepthWrite = int(command.bDepthWrite);
        glDepthMask(command.bDepthWrite ? GL_TRUE : GL_FALSE);
    }
    if (State.Cull != int(command.bCullBackFaces))
    {
        State.Cull = int(command.bCullBackFaces);
        SetEnabled(GL_CULL_FACE, command.bCullBackFaces);
    }
}

// Attaches the per-instance records to the mesh's vertex array, which must already be bound,
// because the enables, pointers and divisors below are stored in it.
void GlRenderDevice::BindInstances(MeshInfo& mesh, const DrawCommand& command)
{
    const int vec4s = (command.InstanceData && command.InstanceCount > 0)
                          ? std::min<int>(command.InstanceVec4s, MaxInstanceVec4s)
                          : 0;
    if (vec4s > 0)
    {
        // The stride uses the full record size, even past the limit of 8, so that each instance
        // still starts at its own record. With 3 vec4s it is 48 bytes, and locations 4, 5 and 6
        // read at offsets 0, 16 and 32.
        const GLsizei stride = static_cast<GLsizei>(command.InstanceVec4s * 4 * sizeof(float));
        const auto bytes = static_cast<GLsizeiptr>(stride) * command.InstanceCount;
        glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
        // A fresh store each draw lets the driver keep the previous one in flight.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, command.InstanceData);
        for (int i = 0; i < vec4s; ++i)
        {
            const GLuint index = static_cast<GLuint>(VertexLocation::FirstInstance + i);
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(index, 1);
        }
    }
    // Turns off what this mesh's previous draw enabled and this one does not supply. After a draw
    // with 4 vec4s, one with 2 disables locations 6 and 7.
    for (int i = vec4s; i < mesh.InstanceAttributes; ++i)
    {
        glDisableVertexAttribArray(static_cast<GLuint>(VertexLocation::FirstInstance + i));
    }
    mesh.InstanceAttributes = vec4s;
}

// A command outside a frame, or one whose shader or mesh is unknown, is skipped silently and not
// counted.
void GlRenderDevice::Draw(const DrawCommand& command)
{
    auto shaderIt = Shaders.find(command.Shader);
    auto meshIt = Meshes.find(command.Mesh);
    if (!bFrameOpen || shaderIt == Shaders.end() || meshIt == Meshes.end())
    {
        return;
    }
    ShaderInfo& shader = shaderIt->second;
    MeshInfo& mesh = meshIt->second;
    const bool bIndexed = mesh.IndexCount > 0;
    const std::uint32_t available = bIndexed ? mesh.IndexCount : mesh.VertexCount;
    // Clamping keeps the range inside the mesh. With 12 indices, FirstIndex 6 and IndexCount 100
    // draw the last 6, while FirstIndex 20 leaves a count of 0 and draws nothing. A mesh without
    // indices applies the same range to its vertices.
    const std::uint32_t first = std::min(command.FirstIndex, available);
    const std::uint32_t count =
        command.IndexCount > 0 ? std::min(command.IndexCount, available - first) : available - first;
    if (count == 0)
    {
        return;
    }

    // Comes before the uniforms because glUniform calls write to the program in use.
    ApplyState(command, shader);
    for (std::uint8_t i = 0; i < command.UniformCount; ++i)
    {
        const UniformValue& uniform = command.Uniforms[i];
        const int location = uniform.Name ? UniformLocation(shader, uniform.Name) : -1;
        if (location < 0)
        {
            continue; // not used by this shader (or optimised out)
        }
        switch (uniform.Floats)
        {
        case 1: glUniform1fv(location, 1, uniform.Data); break;
        case 2: glUniform2fv(location, 1, uniform.Data); break;
        case 3: glUniform3fv(location, 1, uniform.Data); break;
        case 4: glUniform4fv(location, 1, uniform.Data); break;
        case 16: glUniformMatrix4fv(location, 1, GL_FALSE, uniform.Data); break;
        default: break;
        }
    }
    if (command.Texture != 0)
    {
        auto textureIt = Textures.find(command.Texture);
        glActiveTexture(GL_TEXTURE0);
        // An unknown handle binds 0, so the draw does not pick up the texture of an earlier
        // command. Bindings are not cached, since uploads change them as well.
        glBindTexture(GL_TEXTURE_2D, textureIt != Textures.end() ? textureIt->second.Name : 0);
        const int location = UniformLocation(shader, "uTexture");
        if (location >= 0)
        {
            glUniform1i(location, 0);
        }
    }

    glBindVertexArray(mesh.VertexArray);
    BindInstances(mesh, command);
    const GLenum primitive = ToGl(mesh.Primitive);
    // A plain draw counts as one instance, which keeps the statistics below right for both kinds.
    const GLsizei instances = static_cast<GLsizei>(std::max<std::uint32_t>(command.InstanceCount, 1));
    // With an index buffer bound, GL takes this pointer as a byte offset into it: first index 6
    // becomes 24.
    const auto indexOffset = reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t));
    if (command.InstanceCount > 0)
    {
        if (bIndexed)
        {
            glDrawElementsInstanced(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indexOffset, instances);
        }
        else
        {
            glDrawArraysInstanced(primitive, static_cast<GLint>(first), static_cast<GLsizei>(count), instances);
        }
    }
    else if (bIndexed)
    {
        glDrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indexOffset);
    }
    else
    {
        glDrawArrays(primitive, static_cast<GLint>(first), static_cast<GLsizei>(count));
    }
    glBindVertexArray(0);

    ++Stats.DrawCalls;
    Stats.Instances += instances;
    if (mesh.Primitive == PrimitiveType::Triangles)
    {
        // 36 indices drawn for 10 instances add 12 * 10 = 120 triangles.
        Stats.Triangles += static_cast<std::int64_t>(count / 3) * instances;
    }
}

void GlRenderDevice::EndFrame()
{
    if (!bFrameOpen)
    {
        return;
    }
    bFrameOpen = false;
    bHasFinishedFrame = true;
    glBindVertexArray(0);
    glUseProgram(0);
    // Matches the glUseProgram(0) above, so the cache does not claim a program that is no longer
    // in use.
    State.Program = 0;
}

bool GlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (!bHasFinishedFrame || FrameWidth == 0 || FrameHeight == 0)
    {
        return false;
    }
    width = FrameWidth;
    height = FrameHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    while (glGetError() != GL_NO_ERROR)
    {
        // Errors of earlier calls are not this read's.
    }
    // Rows of four-byte pixels need no padding; setting this makes the result independent of any
    // alignment left by other code.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row)
    {
        // GL delivers the bottom row first and callers expect the top one. For a height of 3,
        // output row 0 is copied from row 2.
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    // The outputs are already overwritten when this reports an error, so callers should use them
    // only on true.
    return glGetError() == GL_NO_ERROR;
}
} // namespace tessel
