/*
 * Gives the desktop build its GL calls through one list of functions that is expanded several
 * times. The list makes the pointer members of Functions here and the look-ups in Load, while the
 * macros at the end turn each ordinary GL name into a read of the shared Api object. A call made
 * before Load has succeeded goes through a null pointer, because Load fills Api only when every
 * look-up worked. A function added to the list also needs its macro below, and the browser build
 * skips all of this.
 */
#pragma once
// The GL entry points the renderer calls. In the browser they are WebGL 2's, linked
// directly. On the desktop they are looked up once a context is current (Load, called by
// Window::Open): only these, where a loader library keeps dispatch tables for every GL
// function ever made, about 1 MB of a process. Types and enums come from the Khronos
// header, without its prototypes; the names are macros over the looked-up pointers, so
// code calls GL as usual. Include this header instead of any other GL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>

#include <string>

// Every function, as X(pointer type, name).
#define TESSEL_GL_FUNCTIONS(X) \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
    X(PFNGLATTACHSHADERPROC, glAttachShader) \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation) \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) \
    X(PFNGLBINDTEXTUREPROC, glBindTexture) \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate) \
    X(PFNGLBUFFERDATAPROC, glBufferData) \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData) \
    X(PFNGLCLEARPROC, glClear) \
    X(PFNGLCLEARCOLORPROC, glClearColor) \
    X(PFNGLCLEARDEPTHPROC, glClearDepth) \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf) \
    X(PFNGLCOLORMASKPROC, glColorMask) \
    X(PFNGLCOMPILESHADERPROC, glCompileShader) \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
    X(PFNGLCREATESHADERPROC, glCreateShader) \
    X(PFNGLCULLFACEPROC, glCullFace) \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
    X(PFNGLDELETESHADERPROC, glDeleteShader) \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures) \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc) \
    X(PFNGLDEPTHMASKPROC, glDepthMask) \
    X(PFNGLDETACHSHADERPROC, glDetachShader) \
    X(PFNGLDISABLEPROC, glDisable) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays) \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced) \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements) \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced) \
    X(PFNGLENABLEPROC, glEnable) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLFRONTFACEPROC, glFrontFace) \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) \
    X(PFNGLGENTEXTURESPROC, glGenTextures) \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
    X(PFNGLGETERRORPROC, glGetError) \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
    X(PFNGLGETSTRINGPROC, glGetString) \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei) \
    X(PFNGLREADPIXELSPROC, glReadPixels) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource) \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D) \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri) \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D) \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv) \
    X(PFNGLUNIFORM1IPROC, glUniform1i) \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv) \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv) \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
    X(PFNGLUSEPROGRAMPROC, glUseProgram) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \
    X(PFNGLVIEWPORTPROC, glViewport)

namespace tessel::gl
{
// One pointer per listed function. Being a plain copyable struct lets Load fill a local one and
// assign it to Api in a single step, so a failed look-up leaves Api as it was.
struct Functions
{
// The ## operator pastes the name without expanding it first, so glClear becomes the member
// p_glClear even in a place where the glClear macro is already defined. The entry for glClear
// yields "PFNGLCLEARPROC p_glClear = nullptr;".
#define TESSEL_GL_POINTER(type, name) type p_##name = nullptr;
    // The members come from the same list that Load walks, so a pointer cannot exist without being
    // looked up.
    TESSEL_GL_FUNCTIONS(TESSEL_GL_POINTER)
#undef TESSEL_GL_POINTER
};

// The looked-up functions (null before the first Load).
extern Functions Api;

// Looks every function up on the current context; false, with the first missing name in
// `missing`, when the driver lacks one (all are GL 3.3 core and GLES 3.0).
bool Load(std::string& missing);
} // namespace tessel::gl

// These macros take no parameters: glClear(mask) becomes ::tessel::gl::Api.p_glClear(mask), and
// the name alone gives the pointer. The leading :: makes them work inside any namespace. Macros
// ignore scope, so any other identifier spelled like one of these is replaced too in code that
// includes this header.
#define glActiveTexture ::tessel::gl::Api.p_glActiveTexture
#define glAttachShader ::tessel::gl::Api.p_glAttachShader
// Takes effect at the next link of the program, so the device calls it before glLinkProgram.
#define glBindAttribLocation ::tessel::gl::Api.p_glBindAttribLocation
#define glBindBuffer ::tessel::gl::Api.p_glBindBuffer
#define glBindTexture ::tessel::gl::Api.p_glBindTexture
// The bound vertex array records the attribute set-up and the index buffer, which is why the
// device binds one before it touches either.
#define glBindVertexArray ::tessel::gl::Api.p_glBindVertexArray
#define glBlendFuncSeparate ::tessel::gl::Api.p_glBlendFuncSeparate
// Replaces the whole store of the bound buffer, and with a null pointer only reserves it;
// glBufferSubData then writes into a store that is already there.
#define glBufferData ::tessel::gl::Api.p_glBufferData
#define glBufferSubData ::tessel::gl::Api.p_glBufferSubData
#define glClear ::tessel::gl::Api.p_glClear
#define glClearColor ::tessel::gl::Api.p_glClearColor
// Takes a double and belongs to desktop GL, while glClearDepthf below takes a float and is the ES
// form. BeginFrame picks one by the kind of context.
#define glClearDepth ::tessel::gl::Api.p_glClearDepth
#define glClearDepthf ::tessel::gl::Api.p_glClearDepthf
#define glColorMask ::tessel::gl::Api.p_glColorMask
#define glCompileShader ::tessel::gl::Api.p_glCompileShader
#define glCreateProgram ::tessel::gl::Api.p_glCreateProgram
#define glCreateShader ::tessel::gl::Api.p_glCreateShader
#define glCullFace ::tessel::gl::Api.p_glCullFace
#define glDeleteBuffers ::tessel::gl::Api.p_glDeleteBuffers
#define glDeleteProgram ::tessel::gl::Api.p_glDeleteProgram
#define glDeleteShader ::tessel::gl::Api.p_glDeleteShader
#define glDeleteTextures ::tessel::gl::Api.p_glDeleteTextures
#define glDeleteVertexArrays ::tessel::gl::Api.p_glDeleteVertexArrays
#define glDepthFunc ::tessel::gl::Api.p_glDepthFunc
#define glDepthMask ::tessel::gl::Api.p_glDepthMask
// A shader that is deleted while attached lives on until it is detached or its program goes, so
// the device detaches both stages after linking.
#define glDetachShader ::tessel::gl::Api.p_glDetachShader
#define glDisable ::tessel::gl::Api.p_glDisable
#define glDisableVertexAttribArray ::tessel::gl::Api.p_glDisableVertexAttribArray
#define glDrawArrays ::tessel::gl::Api.p_glDrawArrays
#define glDrawArraysInstanced ::tessel::gl::Api.p_glDrawArraysInstanced
#define glDrawElements ::tessel::gl::Api.p_glDrawElements
#define glDrawElementsInstanced ::tessel::gl::Api.p_glDrawElementsInstanced
#define glEnable ::tessel::gl::Api.p_glEnable
#define glEnableVertexAttribArray ::tessel::gl::Api.p_glEnableVertexAttribArray
#define glFrontFace ::tessel::gl::Api.p_glFrontFace
#define glGenBuffers ::tessel::gl::Api.p_glGenBuffers
#define glGenTextures ::tessel::gl::Api.p_glGenTextures
#define glGenVertexArrays ::tessel::gl::Api.p_glGenVertexArrays
// Hands back one recorded error per call and clears it, so emptying the record takes a loop until
// GL_NO_ERROR.
#define glGetError ::tessel::gl::Api.p_glGetError
#define glGetProgramInfoLog ::tessel::gl::Api.p_glGetProgramInfoLog
#define glGetProgramiv ::tessel::gl::Api.p_glGetProgramiv
#define glGetShaderInfoLog ::tessel::gl::Api.p_glGetShaderInfoLog
#define glGetShaderiv ::tessel::gl::Api.p_glGetShaderiv
#define glGetString ::tessel::gl::Api.p_glGetString
#define glGetUniformLocation ::tessel::gl::Api.p_glGetUniformLocation
#define glLinkProgram ::tessel::gl::Api.p_glLinkProgram
// Sets packing state that stays in force for later transfers, so the device sets the alignment it
// needs before each upload and each read.
#define glPixelStorei ::tessel::gl::Api.p_glPixelStorei
#define glReadPixels ::tessel::gl::Api.p_glReadPixels
#define glShaderSource ::tessel::gl::Api.p_glShaderSource
#define glTexImage2D ::tessel::gl::Api.p_glTexImage2D
#define glTexParameteri ::tessel::gl::Api.p_glTexParameteri
#define glTexSubImage2D ::tessel::gl::Api.p_glTexSubImage2D
#define glUniform1fv ::tessel::gl::Api.p_glUniform1fv
#define glUniform1i ::tessel::gl::Api.p_glUniform1i
#define glUniform2fv ::tessel::gl::Api.p_glUniform2fv
#define glUniform3fv ::tessel::gl::Api.p_glUniform3fv
#define glUniform4fv ::tessel::gl::Api.p_glUniform4fv
#define glUniformMatrix4fv ::tessel::gl::Api.p_glUniformMatrix4fv
#define glUseProgram ::tessel::gl::Api.p_glUseProgram
// The divisor is part of the vertex array's state. A divisor of 1 moves the attribute on once per
// instance instead of once per vertex.
#define glVertexAttribDivisor ::tessel::gl::Api.p_glVertexAttribDivisor
#define glVertexAttribPointer ::tessel::gl::Api.p_glVertexAttribPointer
#define glViewport ::tessel::gl::Api.p_glViewport
#endif
