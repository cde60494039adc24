"""A websocket server for the transport tests: it echoes every text, answers "fragments:N" with one message sent
in N fragments, "empty" with an empty message, and "close" by closing. It prints its port once it listens."""

import asyncio
import ssl
import sys

import websockets


async def serve(socket):
    async for message in socket:
        if message.startswith("fragments:"):
            count = int(message.split(":")[1])
            await socket.send(iter("part%d;" % i for i in range(count)))
        elif message == "empty":
            await socket.send("")
        elif message == "close":
            await socket.close()
        else:
            await socket.send(message)


async def main():
    context = None
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
    async with websockets.serve(serve, "127.0.0.1", 0, ssl=context, subprotocols=["wamp.2.json"],
                                max_size=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()


asyncio.run(main())
