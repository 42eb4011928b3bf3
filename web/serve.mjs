// Serves the browser build (a folder of static files) on 127.0.0.1 only, and prints its
// address ("Serving http://127.0.0.1:PORT/") once it listens. Usage:
//   node web/serve.mjs FOLDER [PORT]      PORT 0 or none: any free port
// .wasm goes out as application/wasm (the browser then compiles it while it loads); nothing
// is cached, so a rebuilt page is what a reload gets. Only GET and HEAD of files inside
// FOLDER are answered.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const folder = path.resolve(process.argv[2] || "build/web");
const port = Number(process.argv[3] || 0);
const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".png": "image/png",
  ".data": "application/octet-stream",
};

const server = http.createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const file = path.join(folder, name.endsWith("/") ? name + "index.html" : name);
  if (file !== folder && !file.startsWith(folder + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("Not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-store",
    });
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
});
server.listen(port, "127.0.0.1", () => {
  console.log(`Serving http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => server.close(() => process.exit(0)));
}
